/* MuvexJingleSession: one Jingle call with one peer, its state machine and
 * its stanzas in the four dialects. */
#ifndef MUVEX_JINGLE_SESSION_H
#define MUVEX_JINGLE_SESSION_H

#include <muvex/muvex-jingle-types.h>
#include <muvex/muvex-porter.h>
#include <muvex/muvex-contact.h>

G_BEGIN_DECLS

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
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_SESSION, \
      MuvexJingleSession))
#define MUVEX_IS_JINGLE_SESSION(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_SESSION))

MuvexJingleSession *muvex_jingle_session_new (MuvexJingleFactory *factory,
    MuvexPorter *porter, const gchar *session_id, gboolean local_initiator,
    MuvexContact *peer, MuvexJingleDialect dialect, gboolean local_hold);

/* The session id of a Jingle IQ set (borrowed from @stanza), with its
 * action and dialect; NULL when @stanza is not one. */
const gchar *muvex_jingle_session_detect (MuvexStanza *stanza,
    MuvexJingleAction *action, MuvexJingleDialect *dialect);
gboolean muvex_jingle_session_parse (MuvexJingleSession *sess,
    MuvexJingleAction action, MuvexStanza *stanza, GError **error);
/* A new IQ set to the peer; @sess_node receives the session element. */
MuvexStanza *muvex_jingle_session_new_message (MuvexJingleSession *sess,
    MuvexJingleAction action, MuvexNode **sess_node);
/* Sends @stanza without looking at the reply; takes the reference. */
void muvex_jingle_session_send (MuvexJingleSession *sess,
    MuvexStanza *stanza);
void muvex_jingle_session_acknowledge_iq (MuvexJingleSession *sess,
    MuvexStanza *stanza);
gboolean muvex_jingle_session_defines_action (MuvexJingleSession *sess,
    MuvexJingleAction action);
gboolean muvex_jingle_session_peer_has_cap (MuvexJingleSession *self,
    const gchar *cap_or_quirk);

MuvexJingleContent *muvex_jingle_session_add_content (
    MuvexJingleSession *sess, MuvexJingleMediaType mtype,
    MuvexJingleContentSenders senders, const gchar *name,
    const gchar *content_ns, const gchar *transport_ns);
void muvex_jingle_session_accept (MuvexJingleSession *sess);
gboolean muvex_jingle_session_terminate (MuvexJingleSession *sess,
    MuvexJingleReason reason, const gchar *text, GError **error);
void muvex_jingle_session_remove_content (MuvexJingleSession *sess,
    MuvexJingleContent *c);
/* New list of borrowed contents: the initiator's, then the responder's. */
GList *muvex_jingle_session_get_contents (MuvexJingleSession *sess);
GType muvex_jingle_session_get_content_type (MuvexJingleSession *sess);
void muvex_jingle_session_set_local_hold (MuvexJingleSession *sess,
    gboolean held);
gboolean muvex_jingle_session_can_modify_contents (MuvexJingleSession *sess);
const gchar *muvex_jingle_session_get_reason_name (MuvexJingleReason reason);

const gchar *muvex_jingle_session_get_peer_resource (
    MuvexJingleSession *sess);
const gchar *muvex_jingle_session_get_initiator (MuvexJingleSession *sess);
const gchar *muvex_jingle_session_get_sid (MuvexJingleSession *sess);
const gchar *muvex_jingle_session_get_peer_jid (MuvexJingleSession *sess);
MuvexContact *muvex_jingle_session_get_peer_contact (
    MuvexJingleSession *sess);
MuvexJingleFactory *muvex_jingle_session_get_factory (
    MuvexJingleSession *sess);
MuvexPorter *muvex_jingle_session_get_porter (MuvexJingleSession *sess);
MuvexJingleDialect muvex_jingle_session_get_dialect (
    MuvexJingleSession *sess);
gboolean muvex_jingle_session_get_remote_hold (MuvexJingleSession *sess);
gboolean muvex_jingle_session_get_remote_ringing (MuvexJingleSession *sess);

G_END_DECLS

#endif
