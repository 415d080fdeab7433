/* MuvexJingleFactory: the entry to Jingle on one session; MuvexJingleInfo:
 * STUN servers and relay settings; the relay resolver.
 *
 * These objects live in the thread that runs the session's porter: its
 * main context delivers the stanzas, and the DNS, STUN and relay answers
 * and every callback and signal come back there (the relay resolver's HTTP
 * session and its idle calls use the global default main context).  No call
 * blocks. */
#ifndef MUVEX_JINGLE_FACTORY_H
#define MUVEX_JINGLE_FACTORY_H

#include <muvex/muvex-jingle-types.h>
#include <muvex/muvex-session.h>
#include <muvex/muvex-c2s-porter.h>

G_BEGIN_DECLS

/* The factory answers the Jingle IQs of its session's porter, makes the
 * sessions (and owns them until they emit "terminated") and keeps the
 * tables of content and transport types.  Signals: "new-session" (the
 * session, and TRUE when we start it) and "query-cap" (contact, capability
 * or quirk name: whether the peer has it; the first handler's answer
 * wins). */
typedef struct _MuvexJingleFactoryClass MuvexJingleFactoryClass;
typedef struct _MuvexJingleFactoryPrivate MuvexJingleFactoryPrivate;
struct _MuvexJingleFactoryClass {
  GObjectClass parent_class;
};
struct _MuvexJingleFactory {
  GObject parent;
  MuvexJingleFactoryPrivate *priv;
};
GType muvex_jingle_factory_get_type (void);
#define MUVEX_TYPE_JINGLE_FACTORY (muvex_jingle_factory_get_type ())
#define MUVEX_JINGLE_FACTORY(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_FACTORY, MuvexJingleFactory))
#define MUVEX_IS_JINGLE_FACTORY(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_FACTORY))

/**
 * muvex_jingle_factory_new:
 * @session: the session whose porter the factory answers and sends on
 *
 * A new factory (g_object_unref) on @session's porter.  Terminate its
 * sessions before dropping it.
 *
 * Returns: (transfer full): the new jingle factory
 */
MuvexJingleFactory *muvex_jingle_factory_new (MuvexSession *session);
/**
 * muvex_jingle_factory_stop:
 * @self: a #MuvexJingleFactory
 *
 * Stops answering incoming Jingle IQs.
 */
void muvex_jingle_factory_stop (MuvexJingleFactory *self);
/**
 * muvex_jingle_factory_create_session:
 * @fac: a #MuvexJingleFactory
 * @jid: the peer's JID, bare or full
 * @dialect: the Jingle dialect to speak with the peer
 * @local_hold: TRUE to start with the peer on hold
 *
 * The new outgoing session to @jid (a bare JID or a full one) with a new
 * session id, owned by the factory (take a reference to keep it), after
 * "new-session" was emitted for it; NULL for a JID that names no
 * contact.
 *
 * Returns: (transfer none) (nullable): the session, or NULL
 */
MuvexJingleSession *muvex_jingle_factory_create_session (
    MuvexJingleFactory *fac, const gchar *jid, MuvexJingleDialect dialect, gboolean local_hold);
/**
 * muvex_jingle_factory_register_transport:
 * @self: a #MuvexJingleFactory
 * @xmlns: the transport's namespace
 * @transport_type: a type implementing #MuvexJingleTransportIface
 *
 * Register the transport (a MuvexJingleTransportIface type) or the content
 * (a MuvexJingleContent type) for namespace @xmlns, replacing an earlier
 * one; the lookups give the registered type, or 0.
 */
void muvex_jingle_factory_register_transport (
    MuvexJingleFactory *self, const gchar *xmlns, GType transport_type);
/**
 * muvex_jingle_factory_lookup_transport:
 * @self: a #MuvexJingleFactory
 * @xmlns: the transport's namespace
 *
 * See muvex_jingle_factory_register_transport().
 */
GType muvex_jingle_factory_lookup_transport (MuvexJingleFactory *self, const gchar *xmlns);
/**
 * muvex_jingle_factory_register_content_type:
 * @self: a #MuvexJingleFactory
 * @xmlns: the namespace of the content's description
 * @content_type: a #MuvexJingleContent subclass
 *
 * See muvex_jingle_factory_register_transport().
 */
void muvex_jingle_factory_register_content_type (
    MuvexJingleFactory *self, const gchar *xmlns, GType content_type);
/**
 * muvex_jingle_factory_lookup_content_type:
 * @self: a #MuvexJingleFactory
 * @xmlns: the namespace of the content's description
 *
 * See muvex_jingle_factory_register_transport().
 */
GType muvex_jingle_factory_lookup_content_type (MuvexJingleFactory *self, const gchar *xmlns);
/**
 * muvex_jingle_factory_get_jingle_info:
 * @self: a #MuvexJingleFactory
 *
 * The factory's STUN and relay information (transfer none).
 *
 * Returns: (transfer none): the information
 */
MuvexJingleInfo *muvex_jingle_factory_get_jingle_info (MuvexJingleFactory *self);

/* STUN servers and relays.  A STUN server: its address (numeric) and
 * port, owned by the info that gives it. */
typedef struct {
  gchar *address;
  guint16 port;
} MuvexStunServer;

/* How a relay is reached. */
typedef enum {
  MUVEX_JINGLE_RELAY_TYPE_UDP = 0,
  MUVEX_JINGLE_RELAY_TYPE_TCP,
  MUVEX_JINGLE_RELAY_TYPE_TLS
} MuvexJingleRelayType;

/* One relay allocation: how to reach it, its credentials and the
 * component it is for; the strings belong to the record. */
typedef struct {
  MuvexJingleRelayType type;
  gchar *ip;
  guint port;
  gchar *username;
  gchar *password;
  guint component;
} MuvexJingleRelay;

/**
 * muvex_jingle_relay_new:
 * @type: how the relay is reached
 * @ip: the relay's numeric address
 * @port: the relay's port
 * @username: the allocation's user name
 * @password: the allocation's password
 * @component: the component the allocation is for, counted from 1
 *
 * A new relay record with copies of the strings, and its release.
 *
 * Returns: (transfer full): the new jingle relay
 */
MuvexJingleRelay *muvex_jingle_relay_new (MuvexJingleRelayType type, const gchar *ip, guint port,
    const gchar *username, const gchar *password, guint component);
/**
 * muvex_jingle_relay_free: (skip)
 * @relay: a #MuvexJingleRelay
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_jingle_relay_free (MuvexJingleRelay *relay);

/* Receives the relays (an array of MuvexJingleRelay, released after the
 * call) of one resolve call. */
typedef void (*MuvexJingleInfoRelaySessionCb) (GPtrArray *relays, gpointer user_data);

/* The STUN server and relay settings of one connection, from the
 * application, the server's jingleinfo answers and pushes, or DNS SRV
 * records of the server's domain.  Signal "stun-server-changed" (address,
 * port) when the STUN server in use changes. */
typedef struct _MuvexJingleInfoClass MuvexJingleInfoClass;
typedef struct _MuvexJingleInfoPrivate MuvexJingleInfoPrivate;
struct _MuvexJingleInfoClass {
  GObjectClass parent_class;
};
struct _MuvexJingleInfo {
  GObject parent;
  MuvexJingleInfoPrivate *priv;
};
GType muvex_jingle_info_get_type (void);
#define MUVEX_TYPE_JINGLE_INFO (muvex_jingle_info_get_type ())
#define MUVEX_JINGLE_INFO(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_INFO, MuvexJingleInfo))
#define MUVEX_IS_JINGLE_INFO(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_INFO))

/**
 * muvex_jingle_info_new:
 * @porter: the porter of the connection whose server is asked
 *
 * A new info (g_object_unref) for @porter's connection.
 *
 * Returns: (transfer full): the new jingle info
 */
MuvexJingleInfo *muvex_jingle_info_new (MuvexC2SPorter *porter);
/* Lets jingleinfo answers name a test HTTP port for the relay server, for
 * every info of the process from now on (for tests). */
void muvex_jingle_info_set_test_mode (void);
/**
 * muvex_jingle_info_take_stun_server:
 * @self: a #MuvexJingleInfo
 * @stun_server: (transfer full): the host name, taken over
 * @stun_port: the STUN server's UDP port
 * @is_fallback: TRUE for the server used only when discovery finds none
 *
 * Resolves host @stun_server (taken) and, once resolved, uses it as the
 * application's STUN server, or as the fallback with @is_fallback.
 */
void muvex_jingle_info_take_stun_server (
    MuvexJingleInfo *self, gchar *stun_server, guint16 stun_port, gboolean is_fallback);
/**
 * muvex_jingle_info_send_request:
 * @self: a #MuvexJingleInfo
 * @google_jingleinfo_supported: TRUE when the server supports jingleinfo queries
 *
 * Starts discovery: asks the server for its jingleinfo (and follows its
 * pushes) when it supports that, else looks up the domain's STUN SRV
 * record.
 */
void muvex_jingle_info_send_request (MuvexJingleInfo *self, gboolean google_jingleinfo_supported);
/**
 * muvex_jingle_info_get_stun_servers:
 * @self: a #MuvexJingleInfo
 *
 * A new list of borrowed servers.
 *
 * Returns: (transfer container) (element-type MuvexStunServer): the servers
 */
GList *muvex_jingle_info_get_stun_servers (MuvexJingleInfo *self);
/**
 * muvex_jingle_info_get_google_relay_token:
 * @self: a #MuvexJingleInfo
 *
 * The relay token the server gave, owned by the info, or NULL.
 *
 * Returns: (transfer none) (nullable): the google relay token, or NULL
 */
const gchar *muvex_jingle_info_get_google_relay_token (MuvexJingleInfo *self);
/**
 * muvex_jingle_info_create_google_relay_session:
 * @self: a #MuvexJingleInfo
 * @components: the number of allocations to ask for, one per component
 * @callback: (scope async): called once with the relays
 * @user_data: data passed to @callback
 *
 * Asks the relay server for one allocation per component, as
 * muvex_google_relay_resolver_resolve does.
 */
void muvex_jingle_info_create_google_relay_session (
    MuvexJingleInfo *self, guint components, MuvexJingleInfoRelaySessionCb callback, gpointer user_data);

/* Allocates relays over HTTP from the relay server (5 seconds per
 * request). */
typedef struct _MuvexGoogleRelayResolver MuvexGoogleRelayResolver;

/**
 * muvex_google_relay_resolver_new:
 *
 * A new resolver, freed with destroy.
 *
 * Returns: (transfer full): the new google relay resolver
 */
MuvexGoogleRelayResolver *muvex_google_relay_resolver_new (void);
/**
 * muvex_google_relay_resolver_destroy: (skip)
 * @self: a #MuvexGoogleRelayResolver
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_google_relay_resolver_destroy (MuvexGoogleRelayResolver *self);
/**
 * muvex_google_relay_resolver_resolve:
 * @self: a #MuvexGoogleRelayResolver
 * @requests: the number of allocation requests to send
 * @server: (nullable): the relay server, or NULL
 * @port: the relay server's HTTP port
 * @token: (nullable): the relay token, or NULL
 * @callback: (scope async): called once with the relays
 * @user_data: data passed to @callback
 *
 * Sends @requests allocation requests with @token to @server:@port and
 * calls @callback once, when all have been answered, with the relays the
 * answers gave (the n-th answer's are for component n; failed requests
 * give none).  Without a server or token the callback gets an empty array
 * from an idle call; with @requests 0 nothing is sent and the callback is
 * never called.
 */
void muvex_google_relay_resolver_resolve (MuvexGoogleRelayResolver *self, guint requests, const gchar *server,
    guint16 port, const gchar *token, MuvexJingleInfoRelaySessionCb callback, gpointer user_data);

G_END_DECLS

#endif
