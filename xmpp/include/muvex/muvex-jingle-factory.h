/* MuvexJingleFactory: the entry to Jingle on one session; MuvexJingleInfo:
 * STUN servers and relay settings; the relay resolver. */
#ifndef MUVEX_JINGLE_FACTORY_H
#define MUVEX_JINGLE_FACTORY_H

#include <muvex/muvex-jingle-types.h>
#include <muvex/muvex-session.h>
#include <muvex/muvex-c2s-porter.h>

G_BEGIN_DECLS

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
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_FACTORY, \
      MuvexJingleFactory))
#define MUVEX_IS_JINGLE_FACTORY(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_FACTORY))

MuvexJingleFactory *muvex_jingle_factory_new (MuvexSession *session);
void muvex_jingle_factory_stop (MuvexJingleFactory *self);
/* The new outgoing session, owned by the factory. */
MuvexJingleSession *muvex_jingle_factory_create_session (
    MuvexJingleFactory *fac, const gchar *jid, MuvexJingleDialect dialect,
    gboolean local_hold);
void muvex_jingle_factory_register_transport (MuvexJingleFactory *self,
    const gchar *xmlns, GType transport_type);
GType muvex_jingle_factory_lookup_transport (MuvexJingleFactory *self,
    const gchar *xmlns);
void muvex_jingle_factory_register_content_type (MuvexJingleFactory *self,
    const gchar *xmlns, GType content_type);
GType muvex_jingle_factory_lookup_content_type (MuvexJingleFactory *self,
    const gchar *xmlns);
MuvexJingleInfo *muvex_jingle_factory_get_jingle_info (
    MuvexJingleFactory *self);

/* STUN servers and relays. */
typedef struct {
  gchar *address;
  guint16 port;
} MuvexStunServer;

typedef enum {
  MUVEX_JINGLE_RELAY_TYPE_UDP = 0,
  MUVEX_JINGLE_RELAY_TYPE_TCP,
  MUVEX_JINGLE_RELAY_TYPE_TLS
} MuvexJingleRelayType;

typedef struct {
  MuvexJingleRelayType type;
  gchar *ip;
  guint port;
  gchar *username;
  gchar *password;
  guint component;
} MuvexJingleRelay;

MuvexJingleRelay *muvex_jingle_relay_new (MuvexJingleRelayType type,
    const gchar *ip, guint port, const gchar *username,
    const gchar *password, guint component);
void muvex_jingle_relay_free (MuvexJingleRelay *relay);

/* Receives the relays (an array of MuvexJingleRelay, released after the
 * call) of one resolve call. */
typedef void (*MuvexJingleInfoRelaySessionCb) (GPtrArray *relays,
    gpointer user_data);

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
#define MUVEX_JINGLE_INFO(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JINGLE_INFO, \
      MuvexJingleInfo))
#define MUVEX_IS_JINGLE_INFO(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JINGLE_INFO))

MuvexJingleInfo *muvex_jingle_info_new (MuvexC2SPorter *porter);
void muvex_jingle_info_set_test_mode (void);
/* Takes @stun_server. */
void muvex_jingle_info_take_stun_server (MuvexJingleInfo *self,
    gchar *stun_server, guint16 stun_port, gboolean is_fallback);
void muvex_jingle_info_send_request (MuvexJingleInfo *self,
    gboolean google_jingleinfo_supported);
/* A new list of borrowed servers. */
GList *muvex_jingle_info_get_stun_servers (MuvexJingleInfo *self);
const gchar *muvex_jingle_info_get_google_relay_token (MuvexJingleInfo *self);
void muvex_jingle_info_create_google_relay_session (MuvexJingleInfo *self,
    guint components, MuvexJingleInfoRelaySessionCb callback,
    gpointer user_data);

typedef struct _MuvexGoogleRelayResolver MuvexGoogleRelayResolver;

MuvexGoogleRelayResolver *muvex_google_relay_resolver_new (void);
void muvex_google_relay_resolver_destroy (MuvexGoogleRelayResolver *self);
void muvex_google_relay_resolver_resolve (MuvexGoogleRelayResolver *self,
    guint requests, const gchar *server, guint16 port, const gchar *token,
    MuvexJingleInfoRelaySessionCb callback, gpointer user_data);

G_END_DECLS

#endif
