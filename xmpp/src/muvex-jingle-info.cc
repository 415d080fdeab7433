// MuvexJingleInfo: the STUN server for the media layer and the relay
// settings the server pushes; the relay resolver that asks the relay host
// for allocations over HTTP.
#include "muvex-internal.h"
#include "muvex-jingle-internal.h"
#include "muvex/muvex-utils.h"
#include "muvex-signals-marshal.h"

#include <libsoup/soup.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

struct _MuvexJingleInfoPrivate {
  MuvexC2SPorter *porter;
  guint jingle_info_handler_id;
  gchar *jid_domain;
  MuvexGoogleRelayResolver *google_resolver;
  MuvexStunServer *stun_server;
  MuvexStunServer *fallback_stun_server;
  gchar *relay_token;
  gboolean get_stun_from_jingle;
  gchar *relay_server;
  guint16 relay_http_port;
  guint16 relay_udp;
  guint16 relay_tcp;
  guint16 relay_ssltcp;
  /* Cancels the host look-ups still running when the info goes away. */
  GCancellable *cancellable;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexJingleInfo, muvex_jingle_info, G_TYPE_OBJECT)

enum {
  PROP_PORTER = 1,
};

enum {
  STUN_SERVER_CHANGED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

static gboolean test_mode = FALSE;

static MuvexStunServer *
stun_server_new (gchar *address, guint16 port)
{
  MuvexStunServer *s = g_slice_new0 (MuvexStunServer);
  s->address = address;
  s->port = port;
  return s;
}

static void
stun_server_free (MuvexStunServer *s)
{
  if (s == NULL)
    return;
  g_free (s->address);
  g_slice_free (MuvexStunServer, s);
}

MuvexJingleRelay *
muvex_jingle_relay_new (MuvexJingleRelayType type, const gchar *ip, guint port, const gchar *username,
    const gchar *password, guint component)
{
  MuvexJingleRelay *r = g_slice_new0 (MuvexJingleRelay);
  r->type = type;
  r->ip = g_strdup (ip);
  r->port = port;
  r->username = g_strdup (username);
  r->password = g_strdup (password);
  r->component = component;
  return r;
}

void
muvex_jingle_relay_free (MuvexJingleRelay *relay)
{
  if (relay == NULL)
    return;
  g_free (relay->ip);
  g_free (relay->username);
  muvex_free_secret (relay->password);
  g_slice_free (MuvexJingleRelay, relay);
}

/* The relay resolver. */

struct _MuvexGoogleRelayResolver {
  SoupSession *soup;
};

typedef struct {
  GPtrArray *relays;
  guint component;
  guint requests_to_do;
  MuvexJingleInfoRelaySessionCb callback;
  gpointer user_data;
} RelaySessionData;

static RelaySessionData *
relay_session_data_new (guint requests, MuvexJingleInfoRelaySessionCb cb, gpointer user_data)
{
  RelaySessionData *rsd = g_slice_new0 (RelaySessionData);
  rsd->relays = g_ptr_array_new_full (requests, (GDestroyNotify) muvex_jingle_relay_free);
  rsd->component = 1;
  rsd->requests_to_do = requests;
  rsd->callback = cb;
  rsd->user_data = user_data;
  return rsd;
}

static void
relay_session_data_finish (RelaySessionData *rsd)
{
  g_assert (rsd->callback != NULL);
  rsd->callback (rsd->relays, rsd->user_data);
  g_ptr_array_unref (rsd->relays);
  g_slice_free (RelaySessionData, rsd);
}

MuvexGoogleRelayResolver *
muvex_google_relay_resolver_new (void)
{
  MuvexGoogleRelayResolver *self = g_slice_new0 (MuvexGoogleRelayResolver);
  self->soup = soup_session_new_with_options (SOUP_SESSION_TIMEOUT, 5, NULL);
  return self;
}

void
muvex_google_relay_resolver_destroy (MuvexGoogleRelayResolver *self)
{
  if (self == NULL)
    return;
  g_clear_object (&self->soup);
  g_slice_free (MuvexGoogleRelayResolver, self);
}

/* An unsigned decimal port in 1..65535, or 0. */
static guint
parse_port (const gchar *s)
{
  if (s == NULL || !g_ascii_isdigit (*s))
    return 0;
  gchar *end;
  errno = 0;
  gulong v = strtoul (s, &end, 10);
  if (errno != 0 || *end != '\0' || v < 1 || v > 65535)
    return 0;
  return guint (v);
}

static void
relay_response_cb (SoupSession *, SoupMessage *msg, gpointer user_data)
{
  RelaySessionData *rsd = static_cast<RelaySessionData *> (user_data);
  if (msg->status_code == 200 && msg->response_body->data != NULL)
    {
      gchar *body = g_strndup (msg->response_body->data, msg->response_body->length);
      GHashTable *map = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
      gchar **lines = g_strsplit (body, "\n", 0);
      for (gchar **line = lines; *line != NULL; line++)
        {
          gchar *eq = strchr (*line, '=');
          if (eq == NULL || eq == *line)
            continue;
          gsize len = strlen (*line);
          if (len > 0 && (*line)[len - 1] == '\r')
            (*line)[len - 1] = '\0';
          g_hash_table_insert (map, g_strndup (*line, eq - *line), g_strdup (eq + 1));
        }
      g_strfreev (lines);
      g_free (body);

      const gchar *ip = static_cast<const gchar *> (g_hash_table_lookup (map, "relay.ip"));
      const gchar *username = static_cast<const gchar *> (g_hash_table_lookup (map, "username"));
      const gchar *password = static_cast<const gchar *> (g_hash_table_lookup (map, "password"));
      if (ip != NULL && username != NULL && password != NULL)
        {
          static const struct {
            MuvexJingleRelayType type;
            const gchar *key;
          } ports[] = {
            { MUVEX_JINGLE_RELAY_TYPE_UDP, "relay.udp_port" },
            { MUVEX_JINGLE_RELAY_TYPE_TCP, "relay.tcp_port" },
            { MUVEX_JINGLE_RELAY_TYPE_TLS, "relay.ssltcp_port" },
          };
          for (const auto &p : ports)
            {
              guint port = parse_port (static_cast<const gchar *> (g_hash_table_lookup (map, p.key)));
              if (port != 0)
                g_ptr_array_add (rsd->relays,
                    muvex_jingle_relay_new (p.type, ip, port, username, password, rsd->component));
            }
        }
      g_hash_table_unref (map);
    }
  rsd->component++;
  if (--rsd->requests_to_do == 0)
    relay_session_data_finish (rsd);
}

static gboolean
relay_session_data_finish_idle (gpointer user_data)
{
  relay_session_data_finish (static_cast<RelaySessionData *> (user_data));
  return G_SOURCE_REMOVE;
}

void
muvex_google_relay_resolver_resolve (MuvexGoogleRelayResolver *self, guint requests, const gchar *server,
    guint16 port, const gchar *token, MuvexJingleInfoRelaySessionCb callback, gpointer user_data)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (callback != NULL);
  if (requests == 0)
    return;
  RelaySessionData *rsd = relay_session_data_new (requests, callback, user_data);
  if (server == NULL || token == NULL)
    {
      g_idle_add (relay_session_data_finish_idle, rsd);
      return;
    }
  /* Built from its parts, so that the host the server names stays a host
   * name whatever it holds. */
  SoupURI *uri = soup_uri_new (NULL);
  soup_uri_set_scheme (uri, SOUP_URI_SCHEME_HTTP);
  soup_uri_set_host (uri, server);
  soup_uri_set_port (uri, port);
  soup_uri_set_path (uri, "/create_session");
  for (guint i = 0; i < requests; i++)
    {
      SoupMessage *msg = soup_message_new_from_uri ("GET", uri);
      soup_message_headers_append (msg->request_headers, "X-Talk-Google-Relay-Auth", token);
      soup_message_headers_append (msg->request_headers, "X-Google-Relay-Auth", token);
      soup_session_queue_message (self->soup, msg, relay_response_cb, rsd);
    }
  soup_uri_free (uri);
}

/* The info. */

static void
muvex_jingle_info_init (MuvexJingleInfo *self)
{
  MuvexJingleInfoPrivate *priv
      = static_cast<MuvexJingleInfoPrivate *> (muvex_jingle_info_get_instance_private (self));
  self->priv = priv;
  priv->get_stun_from_jingle = TRUE;
  priv->relay_http_port = 80;
  priv->cancellable = g_cancellable_new ();
}

static void
muvex_jingle_info_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexJingleInfoPrivate *priv = MUVEX_JINGLE_INFO (object)->priv;
  switch (property_id)
    {
    case PROP_PORTER:
      g_value_set_object (value, priv->porter);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

static void
muvex_jingle_info_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexJingleInfoPrivate *priv = MUVEX_JINGLE_INFO (object)->priv;
  switch (property_id)
    {
    case PROP_PORTER:
      g_assert (priv->porter == NULL);
      priv->porter = MUVEX_C2S_PORTER (g_value_dup_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

static void
muvex_jingle_info_constructed (GObject *object)
{
  G_OBJECT_CLASS (muvex_jingle_info_parent_class)->constructed (object);
  MuvexJingleInfoPrivate *priv = MUVEX_JINGLE_INFO (object)->priv;
  if (!_muvex_require_property (object, priv->porter, "porter"))
    return;
  const gchar *jid = muvex_porter_get_bare_jid (MUVEX_PORTER (priv->porter));
  if (jid == NULL || !muvex_decode_jid (jid, NULL, &priv->jid_domain, NULL))
    g_critical (
        "%s made with a porter that has no valid JID: it refuses every call", G_OBJECT_TYPE_NAME (object));
}

static void
muvex_jingle_info_dispose (GObject *object)
{
  MuvexJingleInfoPrivate *priv = MUVEX_JINGLE_INFO (object)->priv;
  if (priv->porter != NULL)
    {
      if (priv->jingle_info_handler_id != 0)
        muvex_porter_unregister_handler (MUVEX_PORTER (priv->porter), priv->jingle_info_handler_id);
      priv->jingle_info_handler_id = 0;
      g_clear_object (&priv->porter);
    }
  if (priv->cancellable != NULL)
    {
      g_cancellable_cancel (priv->cancellable);
      g_clear_object (&priv->cancellable);
    }
  g_clear_pointer (&priv->google_resolver, muvex_google_relay_resolver_destroy);
  g_clear_pointer (&priv->jid_domain, g_free);
  g_clear_pointer (&priv->stun_server, stun_server_free);
  g_clear_pointer (&priv->fallback_stun_server, stun_server_free);
  g_clear_pointer (&priv->relay_token, muvex_free_secret);
  g_clear_pointer (&priv->relay_server, g_free);
  G_OBJECT_CLASS (muvex_jingle_info_parent_class)->dispose (object);
}

static void
muvex_jingle_info_class_init (MuvexJingleInfoClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = muvex_jingle_info_get_property;
  object_class->set_property = muvex_jingle_info_set_property;
  object_class->constructed = muvex_jingle_info_constructed;
  object_class->dispose = muvex_jingle_info_dispose;

  g_object_class_install_property (object_class, PROP_PORTER,
      g_param_spec_object ("porter", "MuvexC2SPorter", "Porter for the current connection",
          MUVEX_TYPE_C2S_PORTER,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  signals[STUN_SERVER_CHANGED]
      = g_signal_new ("stun-server-changed", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
          _muvex_signals_marshal_VOID__STRING_UINT, G_TYPE_NONE, 2, G_TYPE_STRING, G_TYPE_UINT);
}

MuvexJingleInfo *
muvex_jingle_info_new (MuvexC2SPorter *porter)
{
  g_return_val_if_fail (MUVEX_IS_C2S_PORTER (porter), NULL);
  return MUVEX_JINGLE_INFO (g_object_new (MUVEX_TYPE_JINGLE_INFO, "porter", porter, NULL));
}

void
muvex_jingle_info_set_test_mode (void)
{
  test_mode = TRUE;
}

typedef struct {
  MuvexJingleInfo *info; /* weak */
  gchar *host;
  guint16 port;
  MuvexStunServerSource source;
} PendingStunLookup;

static void
stun_lookup_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  PendingStunLookup *p = static_cast<PendingStunLookup *> (user_data);
  GList *addresses = g_resolver_lookup_by_name_finish (G_RESOLVER (source), res, NULL);
  if (p->info != NULL)
    g_object_remove_weak_pointer (G_OBJECT (p->info), reinterpret_cast<gpointer *> (&p->info));
  if (p->info != NULL && addresses != NULL)
    {
      MuvexJingleInfoPrivate *priv = p->info->priv;
      MuvexStunServer *s
          = stun_server_new (g_inet_address_to_string (G_INET_ADDRESS (addresses->data)), p->port);
      if (p->source == MUVEX_STUN_SERVER_FALLBACK)
        {
          stun_server_free (priv->fallback_stun_server);
          priv->fallback_stun_server = s;
        }
      else
        {
          stun_server_free (priv->stun_server);
          priv->stun_server = s;
          g_signal_emit (p->info, signals[STUN_SERVER_CHANGED], 0, s->address, guint (s->port));
        }
    }
  g_resolver_free_addresses (addresses);
  g_free (p->host);
  g_slice_free (PendingStunLookup, p);
}

static void
stun_server_resolve (MuvexJingleInfo *self, gchar *host, guint16 port, MuvexStunServerSource source)
{
  if (host == NULL)
    return;
  MuvexJingleInfoPrivate *priv = self->priv;
  if (source == MUVEX_STUN_SERVER_USER_SPECIFIED)
    priv->get_stun_from_jingle = FALSE;
  PendingStunLookup *p = g_slice_new0 (PendingStunLookup);
  p->info = self;
  g_object_add_weak_pointer (G_OBJECT (self), reinterpret_cast<gpointer *> (&p->info));
  p->host = host;
  p->port = port;
  p->source = source;
  GResolver *resolver = g_resolver_get_default ();
  g_resolver_lookup_by_name_async (resolver, host, priv->cancellable, stun_lookup_done, p);
  g_object_unref (resolver);
}

void
muvex_jingle_info_take_stun_server (
    MuvexJingleInfo *self, gchar *stun_server, guint16 stun_port, gboolean is_fallback)
{
  g_return_if_fail (MUVEX_IS_JINGLE_INFO (self));
  stun_server_resolve (self, stun_server, stun_port,
      is_fallback ? MUVEX_STUN_SERVER_FALLBACK : MUVEX_STUN_SERVER_USER_SPECIFIED);
}

static void
got_jingle_info_stanza (MuvexJingleInfo *self, MuvexStanza *stanza)
{
  MuvexJingleInfoPrivate *priv = self->priv;
  MuvexNode *query
      = muvex_node_get_child_ns (muvex_stanza_get_top_node (stanza), "query", MUVEX_NS_GOOGLE_JINGLE_INFO);
  if (query == NULL)
    return;

  if (priv->get_stun_from_jingle)
    {
      MuvexNode *stun = muvex_node_get_child (query, "stun");
      MuvexNode *server = stun != NULL ? muvex_node_get_child (stun, "server") : NULL;
      if (server != NULL)
        {
          const gchar *host = muvex_node_get_attribute (server, "host");
          const gchar *udp = muvex_node_get_attribute (server, "udp");
          if (host != NULL && udp != NULL)
            {
              glong port = _muvex_jingle_leading_long (udp);
              if (port >= 1 && port <= 65535)
                stun_server_resolve (self, g_strdup (host), guint16 (port), MUVEX_STUN_SERVER_DISCOVERED);
            }
        }
    }

  MuvexNode *relay = muvex_node_get_child (query, "relay");
  if (relay == NULL)
    return;
  const gchar *token = muvex_node_get_content_from_child (relay, "token");
  if (token != NULL)
    {
      muvex_free_secret (priv->relay_token);
      priv->relay_token = g_strdup (token);
    }
  MuvexNode *server = muvex_node_get_child (relay, "server");
  if (server == NULL)
    return;
  const gchar *host = muvex_node_get_attribute (server, "host");
  if (host != NULL)
    {
      g_free (priv->relay_server);
      priv->relay_server = g_strdup (host);
    }
  const gchar *value;
  if (test_mode && (value = muvex_node_get_attribute (server, "mudrak-test-http-port")) != NULL)
    priv->relay_http_port = guint16 (_muvex_jingle_leading_long (value));
  if ((value = muvex_node_get_attribute (server, "udp")) != NULL)
    priv->relay_udp = guint16 (_muvex_jingle_leading_long (value));
  if ((value = muvex_node_get_attribute (server, "tcp")) != NULL)
    priv->relay_tcp = guint16 (_muvex_jingle_leading_long (value));
  if ((value = muvex_node_get_attribute (server, "tcpssl")) != NULL)
    priv->relay_ssltcp = guint16 (_muvex_jingle_leading_long (value));
}

static void
jingle_info_reply_cb (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJingleInfo *self = MUVEX_JINGLE_INFO (user_data);
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, NULL);
  if (reply != NULL && !muvex_stanza_extract_errors (reply, NULL, NULL, NULL, NULL))
    got_jingle_info_stanza (self, reply);
  g_clear_object (&reply);
  g_object_unref (self);
}

static gboolean
jingle_info_push_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer user_data)
{
  got_jingle_info_stanza (MUVEX_JINGLE_INFO (user_data), stanza);
  muvex_porter_acknowledge_iq (porter, stanza, 0);
  return TRUE;
}

static void
srv_lookup_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJingleInfo *self = MUVEX_JINGLE_INFO (user_data);
  GList *targets = g_resolver_lookup_service_finish (G_RESOLVER (source), res, NULL);
  if (targets != NULL)
    {
      GSrvTarget *t = static_cast<GSrvTarget *> (targets->data);
      stun_server_resolve (self, g_strdup (g_srv_target_get_hostname (t)), g_srv_target_get_port (t),
          MUVEX_STUN_SERVER_USER_SPECIFIED);
      g_resolver_free_targets (targets);
    }
  g_object_unref (self);
}

static void
muvex_jingle_info_lookup_srv (MuvexJingleInfo *self)
{
  MuvexJingleInfoPrivate *priv = self->priv;
  g_assert (priv->jid_domain != NULL);
  GResolver *resolver = g_resolver_get_default ();
  g_resolver_lookup_service_async (
      resolver, "stun", "udp", priv->jid_domain, NULL, srv_lookup_done, g_object_ref (self));
  g_object_unref (resolver);
}

void
muvex_jingle_info_send_request (MuvexJingleInfo *self, gboolean google_jingleinfo_supported)
{
  g_return_if_fail (MUVEX_IS_JINGLE_INFO (self));
  MuvexJingleInfoPrivate *priv = self->priv;
  g_return_if_fail (priv->jid_domain != NULL);
  if (!google_jingleinfo_supported)
    {
      muvex_jingle_info_lookup_srv (self);
      return;
    }
  MuvexPorter *porter = MUVEX_PORTER (priv->porter);
  MuvexStanza *stanza = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, NULL,
      muvex_porter_get_bare_jid (porter), '(', "query", ':', MUVEX_NS_GOOGLE_JINGLE_INFO, ')', 0);
  muvex_porter_send_iq_async (porter, stanza, NULL, jingle_info_reply_cb, g_object_ref (self));
  g_object_unref (stanza);
  if (priv->jingle_info_handler_id == 0)
    priv->jingle_info_handler_id = muvex_c2s_porter_register_handler_from_server (priv->porter,
        MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL,
        jingle_info_push_cb, self, '(', "query", ':', MUVEX_NS_GOOGLE_JINGLE_INFO, ')', 0);
}

GList *
muvex_jingle_info_get_stun_servers (MuvexJingleInfo *self)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_INFO (self), NULL);
  MuvexJingleInfoPrivate *priv = self->priv;
  if (priv->stun_server != NULL)
    return g_list_prepend (NULL, priv->stun_server);
  if (priv->fallback_stun_server != NULL)
    return g_list_prepend (NULL, priv->fallback_stun_server);
  return NULL;
}

const gchar *
muvex_jingle_info_get_google_relay_token (MuvexJingleInfo *self)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_INFO (self), NULL);
  return self->priv->relay_token;
}

void
muvex_jingle_info_create_google_relay_session (
    MuvexJingleInfo *self, guint components, MuvexJingleInfoRelaySessionCb callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_JINGLE_INFO (self));
  g_return_if_fail (callback != NULL);
  MuvexJingleInfoPrivate *priv = self->priv;
  if (priv->google_resolver == NULL)
    priv->google_resolver = muvex_google_relay_resolver_new ();
  muvex_google_relay_resolver_resolve (priv->google_resolver, components, priv->relay_server,
      priv->relay_http_port, priv->relay_token, callback, user_data);
}
