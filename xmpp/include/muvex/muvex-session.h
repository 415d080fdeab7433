/* MuvexSession bundles one signed-in account's connection, porter and
 * contact factory; MuvexPing keeps a server stream alive; the heartbeat
 * source gives it its clock. */
#ifndef MUVEX_SESSION_H
#define MUVEX_SESSION_H

#include <muvex/muvex-c2s-porter.h>
#include <muvex/muvex-contact.h>
#include <muvex/muvex-xmpp-connection.h>

G_BEGIN_DECLS

/* One signed-in account as a GObject: the connection, its porter and the
 * contact factory.  Not thread-safe: use a session, and what it owns, from
 * one thread. */
typedef struct _MuvexSession MuvexSession;
typedef struct _MuvexSessionPrivate MuvexSessionPrivate;
GType muvex_session_get_type (void);
#define MUVEX_TYPE_SESSION (muvex_session_get_type ())
#define MUVEX_SESSION(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_SESSION, MuvexSession))
#define MUVEX_IS_SESSION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_SESSION))

/**
 * muvex_session_new_with_connection:
 * @conn: the connection, signed in and bound to a resource
 * @full_jid: the account's full JID on @conn
 *
 * Returns a new session (unref it) for the signed-in @conn as @full_jid,
 * with its own porter and contact factory.
 *
 * Returns: (transfer full): the new session
 */
MuvexSession *muvex_session_new_with_connection (MuvexXmppConnection *conn, const gchar *full_jid);
/**
 * muvex_session_new_ll:
 * @full_jid: (nullable): the JID, or NULL until known
 *
 * Returns a new link-local session (unref it) as @full_jid (NULL until it
 * is known, see muvex_session_set_jid): without a connection, with a meta
 * porter that reaches each peer directly.
 *
 * Returns: (transfer full): the session
 */
MuvexSession *muvex_session_new_ll (const gchar *full_jid);
/**
 * muvex_session_start:
 * @session: a #MuvexSession
 *
 * Starts the session's porter.
 */
void muvex_session_start (MuvexSession *session);
/**
 * muvex_session_get_porter:
 * @session: a #MuvexSession
 *
 * The porter and contact factory, owned by the session.
 *
 * Returns: (transfer none): the porter
 */
MuvexPorter *muvex_session_get_porter (MuvexSession *session);
/**
 * muvex_session_get_contact_factory:
 * @session: a #MuvexSession
 *
 * See muvex_session_get_porter().
 *
 * Returns: (transfer none): the contact factory
 */
MuvexContactFactory *muvex_session_get_contact_factory (MuvexSession *session);
/**
 * muvex_session_set_jid:
 * @session: a #MuvexSession
 * @jid: the account's full JID
 *
 * The account's full JID; the setter copies it (and hands it to the meta
 * porter of a link-local session, which takes the JID it was made without)
 * and the getter's string is owned by the session.
 */
void muvex_session_set_jid (MuvexSession *session, const gchar *jid);
/**
 * muvex_session_get_jid:
 * @session: a #MuvexSession
 *
 * See muvex_session_set_jid().
 *
 * Returns: (transfer none) (nullable): the JID, or NULL while it is unknown
 */
const gchar *muvex_session_get_jid (MuvexSession *session);

/* The keepalive GObject: answers the server's pings and sends a whitespace
 * ping at each heartbeat, from a source on the global default main
 * context, until it is disposed. */
typedef struct _MuvexPing MuvexPing;
typedef struct _MuvexPingPrivate MuvexPingPrivate;
GType muvex_ping_get_type (void);
#define MUVEX_TYPE_PING (muvex_ping_get_type ())
#define MUVEX_PING(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_PING, MuvexPing))
#define MUVEX_IS_PING(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_PING))

/**
 * muvex_ping_new:
 * @porter: the porter of the server connection
 * @interval: the seconds between pings; 0 sends none
 *
 * Returns a new pinger (unref it) that pings the server through @porter
 * every @interval seconds (0: never).
 *
 * Returns: (transfer full): the new ping
 */
MuvexPing *muvex_ping_new (MuvexC2SPorter *porter, guint interval);

/**
 * muvex_heartbeat_source_new:
 * @interval: the seconds between beats; 0 never fires
 *
 * Returns a new GSource firing every @interval seconds (0: never); attach
 * it and g_source_unref() it as usual.  update_interval changes the period.
 *
 * Returns: (transfer full): the new source
 */
GSource *muvex_heartbeat_source_new (guint interval);
/**
 * muvex_heartbeat_source_update_interval:
 * @source: a source of muvex_heartbeat_source_new()
 * @interval: the new seconds between beats; 0 stops it firing
 *
 * See muvex_heartbeat_source_new().
 */
void muvex_heartbeat_source_update_interval (GSource *source, guint interval);

G_END_DECLS

#endif
