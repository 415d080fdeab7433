/* MuvexJingleSession: one Jingle call with one peer, its state machine and
 * its stanzas in the four dialects.
 *
 * A session is used from the thread that runs its porter's main context,
 * where the peer's stanzas and the replies to ours arrive; no call blocks.
 * Signals, emitted in that thread: "new-content" (a content the peer
 * added), "terminated" (whether we ended it, the MuvexJingleReason, the
 * peer's text or NULL), "remote-state-changed" (hold or ringing changed),
 * "content-rejected" (content, reason, text), "about-to-initiate" (before
 * our offer goes out) and "query-cap" (see the factory).  A session may be
 * disposed only before it was offered or once it has ended. */
#ifndef MUVEX_JINGLE_SESSION_H
#define MUVEX_JINGLE_SESSION_H

#include <muvex/muvex-jingle-types.h>
#include <muvex/muvex-porter.h>
#include <muvex/muvex-contact.h>

G_BEGIN_DECLS

/* The session object; nothing in its structures is public. */
typedef struct _MuvexJingleSessionClass MuvexJingleSessionClass;
typedef struct _MuvexJingleSessionPrivate MuvexJingleSessionPrivate;
struct _MuvexJingleSessionClass {
  GObjectClass parent_class;
};
struct _MuvexJingleSession {
  GObject parent;
  MuvexJingleSessionPrivate *priv;
};
GType muvex_jingle_session_get_type (void);
#define MUVEX_TYPE_JINGLE_SESSION (muvex_jingle_session_get_type ())
#define MUVEX_JINGLE_SESSION(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_SESSION, MuvexJingleSession))
#define MUVEX_IS_JINGLE_SESSION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_SESSION))

/**
 * muvex_jingle_session_new:
 * @factory: the factory the session belongs to
 * @porter: the porter the session's messages go through
 * @session_id: the session's id, unique with the initiator
 * @local_initiator: TRUE when this side starts the session, FALSE for a session the peer offered
 * @peer: the peer's contact, a resource contact for a full JID
 * @dialect: the Jingle dialect the session speaks
 * @local_hold: TRUE to start with the peer on hold (the "local-hold" property)
 *
 * A new session (the caller's reference) with @peer over @porter; the
 * factory makes them (muvex_jingle_factory_create_session for ours).
 *
 * Returns: (transfer full): the session
 */
MuvexJingleSession *muvex_jingle_session_new (MuvexJingleFactory *factory, MuvexPorter *porter,
    const gchar *session_id, gboolean local_initiator, MuvexContact *peer, MuvexJingleDialect dialect,
    gboolean local_hold);

/**
 * muvex_jingle_session_detect:
 * @stanza: the stanza to look at
 * @action: (out) (optional): where the action is put, or NULL
 * @dialect: (out) (optional): where the dialect is put, or NULL
 *
 * The session id of a Jingle IQ set (borrowed from @stanza), with its
 * action and dialect; NULL when @stanza is not one.
 *
 * Returns: (transfer none) (nullable): the session id, or NULL
 */
const gchar *muvex_jingle_session_detect (
    MuvexStanza *stanza, MuvexJingleAction *action, MuvexJingleDialect *dialect);
/**
 * muvex_jingle_session_parse:
 * @sess: a #MuvexJingleSession
 * @action: the message's action, as muvex_jingle_session_detect() gave it
 * @stanza: the peer's IQ set
 * @error: return location for a #GError, or NULL
 *
 * Applies the peer's message @stanza of @action.  FALSE with @error set
 * when it is malformed or its action unknown to the dialect
 * (MUVEX_XMPP_ERROR_BAD_REQUEST), or not allowed in the session's state
 * (MUVEX_JINGLE_ERROR_OUT_OF_ORDER): the caller answers the peer with it.
 */
gboolean muvex_jingle_session_parse (
    MuvexJingleSession *sess, MuvexJingleAction action, MuvexStanza *stanza, GError **error);
/**
 * muvex_jingle_session_new_message:
 * @sess: a #MuvexJingleSession
 * @action: the action the message carries
 * @sess_node: (out) (optional) (transfer none): where the session element is put, or NULL
 *
 * A new IQ set to the peer; @sess_node receives the session element.
 *
 * Returns: (transfer full): the message
 */
MuvexStanza *muvex_jingle_session_new_message (
    MuvexJingleSession *sess, MuvexJingleAction action, MuvexNode **sess_node);
/**
 * muvex_jingle_session_send:
 * @sess: a #MuvexJingleSession
 * @stanza: (transfer full): the message, taken over
 *
 * Sends @stanza without looking at the reply; takes the reference.
 */
void muvex_jingle_session_send (MuvexJingleSession *sess, MuvexStanza *stanza);
/**
 * muvex_jingle_session_acknowledge_iq:
 * @sess: a #MuvexJingleSession
 * @stanza: the peer's IQ set to answer
 *
 * Answers the peer's IQ @stanza with an empty result (a web client that
 * needs it gets its offer echoed back).
 */
void muvex_jingle_session_acknowledge_iq (MuvexJingleSession *sess, MuvexStanza *stanza);
/**
 * muvex_jingle_session_defines_action:
 * @sess: a #MuvexJingleSession
 * @action: the action to look up
 *
 * Whether the session's dialect has @action.
 */
gboolean muvex_jingle_session_defines_action (MuvexJingleSession *sess, MuvexJingleAction action);
/**
 * muvex_jingle_session_peer_has_cap:
 * @self: a #MuvexJingleSession
 * @cap_or_quirk: the capability's namespace, or the name of a quirk
 *
 * Whether the peer has the capability or quirk @cap_or_quirk, as the
 * "query-cap" handlers answer (FALSE without one).
 */
gboolean muvex_jingle_session_peer_has_cap (MuvexJingleSession *self, const gchar *cap_or_quirk);

/**
 * muvex_jingle_session_add_content:
 * @sess: a #MuvexJingleSession
 * @mtype: the media type, which also names a content given no @name
 * @senders: who is to send media on the content
 * @name: (nullable): the name, or NULL for one after the media type
 * @content_ns: the namespace of the content's description, registered with the factory
 * @transport_ns: the namespace of its transport
 *
 * Adds our content of type @content_ns (registered with the factory) with
 * @transport_ns; an empty or taken @name is made unique ("Audio",
 * "Audio_2", ...).  The content belongs to the session (transfer none).
 *
 * Returns: (transfer none): the content
 */
MuvexJingleContent *muvex_jingle_session_add_content (MuvexJingleSession *sess, MuvexJingleMediaType mtype,
    MuvexJingleContentSenders senders, const gchar *name, const gchar *content_ns, const gchar *transport_ns);
/**
 * muvex_jingle_session_accept:
 * @sess: a #MuvexJingleSession
 *
 * Accepts the peer's offer (or, for ours, lets it go out) as soon as
 * every content is ready; nothing once the session has ended.
 */
void muvex_jingle_session_accept (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_terminate:
 * @sess: a #MuvexJingleSession
 * @reason: why the session ends, or #MUVEX_JINGLE_REASON_UNKNOWN to pick one
 * @text: (nullable): the reason's text, or NULL
 * @error: return location for a #GError, or NULL
 *
 * Ends the session, telling the peer (with @reason and @text where the
 * dialect carries them; UNKNOWN picks success for an active call, cancel
 * otherwise) unless it was never offered, and emits "terminated".  Always
 * TRUE; @error is never set.
 */
gboolean muvex_jingle_session_terminate (
    MuvexJingleSession *sess, MuvexJingleReason reason, const gchar *text, GError **error);
/**
 * muvex_jingle_session_remove_content:
 * @sess: a #MuvexJingleSession
 * @c: a content of this session
 *
 * Removes content @c, telling the peer unless it is the last one.
 */
void muvex_jingle_session_remove_content (MuvexJingleSession *sess, MuvexJingleContent *c);
/**
 * muvex_jingle_session_get_contents:
 * @sess: a #MuvexJingleSession
 *
 * New list of borrowed contents: the initiator's, then the responder's.
 *
 * Returns: (transfer container) (element-type MuvexJingleContent): the contents
 */
GList *muvex_jingle_session_get_contents (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_content_type:
 * @sess: a #MuvexJingleSession
 *
 * The type of the first content, or 0 without contents.
 *
 * Returns: the content's #GType, or 0
 */
GType muvex_jingle_session_get_content_type (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_set_local_hold:
 * @sess: a #MuvexJingleSession
 * @held: TRUE to put our side on hold, FALSE to take it off
 *
 * Puts our side on hold or takes it off (the "local-hold" property).
 */
void muvex_jingle_session_set_local_hold (MuvexJingleSession *sess, gboolean held);
/**
 * muvex_jingle_session_can_modify_contents:
 * @sess: a #MuvexJingleSession
 *
 * Whether contents may be added or changed after the offer (not in the
 * older dialects, nor with the web client).
 *
 * Returns: TRUE when contents may be changed
 */
gboolean muvex_jingle_session_can_modify_contents (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_reason_name:
 * @reason: a reason
 *
 * The protocol's name of @reason ("busy", ...), a static string.
 *
 * Returns: (transfer none): the reason name
 */
const gchar *muvex_jingle_session_get_reason_name (MuvexJingleReason reason);

/**
 * muvex_jingle_session_get_peer_resource:
 * @sess: a #MuvexJingleSession
 *
 * The session's fields, owned by the session (no new references): the
 * peer's resource (NULL for a bare JID), the initiator's JID, the session
 * id, the peer's JID and contact, the factory, the porter, the dialect,
 * and whether the peer put us on hold or says it is ringing.
 *
 * Returns: (transfer none) (nullable): the resource, or NULL
 */
const gchar *muvex_jingle_session_get_peer_resource (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_initiator:
 * @sess: a #MuvexJingleSession
 *
 * See muvex_jingle_session_get_peer_resource().
 *
 * Returns: (transfer none): the JID or id
 */
const gchar *muvex_jingle_session_get_initiator (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_sid:
 * @sess: a #MuvexJingleSession
 *
 * See muvex_jingle_session_get_peer_resource().
 *
 * Returns: (transfer none): the JID or id
 */
const gchar *muvex_jingle_session_get_sid (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_peer_jid:
 * @sess: a #MuvexJingleSession
 *
 * See muvex_jingle_session_get_peer_resource().
 *
 * Returns: (transfer none): the JID or id
 */
const gchar *muvex_jingle_session_get_peer_jid (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_peer_contact:
 * @sess: a #MuvexJingleSession
 *
 * See muvex_jingle_session_get_peer_resource().
 *
 * Returns: (transfer none): the object
 */
MuvexContact *muvex_jingle_session_get_peer_contact (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_factory:
 * @sess: a #MuvexJingleSession
 *
 * See muvex_jingle_session_get_peer_resource().
 *
 * Returns: (transfer none): the object
 */
MuvexJingleFactory *muvex_jingle_session_get_factory (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_porter:
 * @sess: a #MuvexJingleSession
 *
 * See muvex_jingle_session_get_peer_resource().
 *
 * Returns: (transfer none): the object
 */
MuvexPorter *muvex_jingle_session_get_porter (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_dialect:
 * @sess: a #MuvexJingleSession
 *
 * The session's dialect; see muvex_jingle_session_get_peer_resource().
 *
 * Returns: the dialect
 */
MuvexJingleDialect muvex_jingle_session_get_dialect (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_remote_hold:
 * @sess: a #MuvexJingleSession
 *
 * Whether the peer put us on hold; see muvex_jingle_session_get_peer_resource().
 *
 * Returns: TRUE while we are held
 */
gboolean muvex_jingle_session_get_remote_hold (MuvexJingleSession *sess);
/**
 * muvex_jingle_session_get_remote_ringing:
 * @sess: a #MuvexJingleSession
 *
 * Whether the peer says it is ringing; see muvex_jingle_session_get_peer_resource().
 *
 * Returns: TRUE while the peer rings
 */
gboolean muvex_jingle_session_get_remote_ringing (MuvexJingleSession *sess);

G_END_DECLS

#endif
