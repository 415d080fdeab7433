// MuvexJingleFactory: routes the Jingle IQs of one session to their calls,
// makes calls, and keeps the content and transport registries.
#include "muvex-jingle-internal.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"
#include "muvex-signals-marshal.h"

#include <cstring>

struct _MuvexJingleFactoryPrivate {
  MuvexSession *session;
  MuvexPorter *porter;
  guint jingle_handler_id;
  GHashTable *content_types;
  GHashTable *transports;
  GHashTable *sessions;
  MuvexJingleInfo *jingle_info;
  gboolean dispose_has_run;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexJingleFactory, muvex_jingle_factory, G_TYPE_OBJECT)

enum {
  PROP_SESSION = 1,
};

enum {
  NEW_SESSION,
  QUERY_CAP,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

/* Where a session is filed: the key it was stored under. */
#define SESSION_KEY "muvex-jingle-factory-key"

static gchar *
make_key (const gchar *jid, const gchar *sid)
{
  return g_strdup_printf ("%s\n%s", jid, sid);
}

static void
muvex_jingle_factory_init (MuvexJingleFactory *self)
{
  MuvexJingleFactoryPrivate *priv
      = static_cast<MuvexJingleFactoryPrivate *> (muvex_jingle_factory_get_instance_private (self));
  self->priv = priv;
  priv->sessions = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  priv->transports = g_hash_table_new (g_str_hash, g_str_equal);
  priv->content_types = g_hash_table_new (g_str_hash, g_str_equal);
}

static gboolean
query_cap_cb (MuvexJingleSession *, MuvexContact *contact, const gchar *cap, gpointer user_data)
{
  gboolean ret = FALSE;
  g_signal_emit (user_data, signals[QUERY_CAP], 0, contact, cap, &ret);
  return ret;
}

static void session_terminated_cb (
    MuvexJingleSession *session, gboolean, guint, const gchar *, gpointer user_data);

static void
muvex_jingle_factory_dispose (GObject *object)
{
  MuvexJingleFactory *self = MUVEX_JINGLE_FACTORY (object);
  MuvexJingleFactoryPrivate *priv = self->priv;
  if (!priv->dispose_has_run)
    {
      priv->dispose_has_run = TRUE;
      muvex_jingle_factory_stop (self);
      g_clear_object (&priv->session);
      g_clear_object (&priv->porter);
      GHashTableIter it;
      gpointer value;
      g_hash_table_iter_init (&it, priv->sessions);
      while (g_hash_table_iter_next (&it, NULL, &value))
        {
          g_signal_handlers_disconnect_by_func (value, (gpointer) query_cap_cb, self);
          g_signal_handlers_disconnect_by_func (value, (gpointer) session_terminated_cb, self);
        }
      g_clear_pointer (&priv->sessions, g_hash_table_unref);
      g_clear_pointer (&priv->content_types, g_hash_table_unref);
      g_clear_pointer (&priv->transports, g_hash_table_unref);
      g_clear_object (&priv->jingle_info);
    }
  G_OBJECT_CLASS (muvex_jingle_factory_parent_class)->dispose (object);
}

static void
muvex_jingle_factory_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexJingleFactoryPrivate *priv = MUVEX_JINGLE_FACTORY (object)->priv;
  switch (property_id)
    {
    case PROP_SESSION:
      g_value_set_object (value, priv->session);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

static void
muvex_jingle_factory_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexJingleFactoryPrivate *priv = MUVEX_JINGLE_FACTORY (object)->priv;
  switch (property_id)
    {
    case PROP_SESSION:
      priv->session = MUVEX_SESSION (g_value_dup_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

static void
session_terminated_cb (MuvexJingleSession *session, gboolean, guint, const gchar *, gpointer user_data)
{
  MuvexJingleFactory *factory = MUVEX_JINGLE_FACTORY (user_data);
  const gchar *key = static_cast<const gchar *> (g_object_get_data (G_OBJECT (session), SESSION_KEY));
  g_signal_handlers_disconnect_by_func (session, (gpointer) query_cap_cb, factory);
  g_signal_handlers_disconnect_by_func (session, (gpointer) session_terminated_cb, factory);
  /* Whoever ended the session holds a reference across the signal. */
  gchar *k = g_strdup (key);
  if (k == NULL || !g_hash_table_remove (factory->priv->sessions, k))
    g_warning ("g_hash_table_remove (factory->priv->sessions, key) failed");
  g_free (k);
}

static MuvexJingleSession *
create_session (MuvexJingleFactory *fac, const gchar *sid, const gchar *jid, MuvexJingleDialect dialect,
    gboolean local_hold)
{
  MuvexJingleFactoryPrivate *priv = fac->priv;
  MuvexContactFactory *contacts = muvex_session_get_contact_factory (priv->session);
  MuvexContact *contact;
  if (strchr (jid, '/') != NULL)
    contact = MUVEX_CONTACT (muvex_contact_factory_ensure_resource_contact (contacts, jid));
  else
    contact = MUVEX_CONTACT (muvex_contact_factory_ensure_bare_contact (contacts, jid));
  g_return_val_if_fail (MUVEX_IS_CONTACT (contact), NULL);

  gchar *key;
  gchar *new_sid = NULL;
  gboolean local_initiator;
  if (sid != NULL)
    {
      key = make_key (jid, sid);
      local_initiator = FALSE;
    }
  else
    {
      for (key = NULL; key == NULL;)
        {
          g_free (new_sid);
          new_sid = g_strdup_printf ("%u", guint (g_random_int_range (1000000, G_MAXINT32)));
          key = make_key (jid, new_sid);
          if (g_hash_table_lookup (priv->sessions, key) != NULL)
            g_clear_pointer (&key, g_free);
        }
      sid = new_sid;
      local_initiator = TRUE;
    }
  g_assert (NULL == g_hash_table_lookup (priv->sessions, key));

  MuvexJingleSession *sess
      = muvex_jingle_session_new (fac, priv->porter, sid, local_initiator, contact, dialect, local_hold);
  g_object_set_data_full (G_OBJECT (sess), SESSION_KEY, g_strdup (key), g_free);
  g_signal_connect (sess, "terminated", G_CALLBACK (session_terminated_cb), fac);
  g_hash_table_insert (priv->sessions, key, sess);
  g_signal_connect (sess, "query-cap", G_CALLBACK (query_cap_cb), fac);
  g_object_unref (contact);
  g_free (new_sid);
  return sess;
}

static gboolean
jingle_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer user_data)
{
  MuvexJingleFactory *self = MUVEX_JINGLE_FACTORY (user_data);
  MuvexJingleFactoryPrivate *priv = self->priv;
  MuvexJingleAction action = MUVEX_JINGLE_ACTION_UNKNOWN;
  MuvexJingleDialect dialect = MUVEX_JINGLE_DIALECT_ERROR;
  const gchar *sid = muvex_jingle_session_detect (stanza, &action, &dialect);
  const gchar *from = muvex_stanza_get_from (stanza);
  if (from == NULL || sid == NULL)
    return FALSE;

  GError *error = NULL;
  if (!muvex_decode_jid (from, NULL, NULL, NULL))
    {
      gchar *msg = g_strdup_printf ("Couldn't parse sender '%s': not a JID", from);
      muvex_porter_send_iq_error (porter, stanza, MUVEX_XMPP_ERROR_JID_MALFORMED, msg);
      g_free (msg);
      return TRUE;
    }

  gchar *key = make_key (from, sid);
  MuvexJingleSession *sess = MUVEX_JINGLE_SESSION (g_hash_table_lookup (priv->sessions, key));
  g_free (key);
  gboolean new_session = FALSE;
  if (sess == NULL)
    {
      if (action == MUVEX_JINGLE_ACTION_SESSION_INITIATE)
        {
          sess = create_session (self, sid, from, dialect, FALSE);
          new_session = TRUE;
        }
      else
        g_set_error (
            &error, MUVEX_JINGLE_ERROR, MUVEX_JINGLE_ERROR_UNKNOWN_SESSION, "session %s is unknown", sid);
    }

  if (sess != NULL)
    {
      g_object_ref (sess);
      if (muvex_jingle_session_parse (sess, action, stanza, &error))
        {
          if (new_session)
            g_signal_emit (self, signals[NEW_SESSION], 0, sess, FALSE);
          muvex_jingle_session_acknowledge_iq (sess, stanza);
          g_object_unref (sess);
          return TRUE;
        }
    }

  muvex_porter_send_iq_gerror (porter, stanza, error);
  g_clear_error (&error);
  if (sess != NULL)
    {
      if (new_session)
        muvex_jingle_session_terminate (sess, MUVEX_JINGLE_REASON_UNKNOWN, NULL, NULL);
      g_object_unref (sess);
    }
  return TRUE;
}

static void
muvex_jingle_factory_constructed (GObject *object)
{
  G_OBJECT_CLASS (muvex_jingle_factory_parent_class)->constructed (object);
  MuvexJingleFactory *self = MUVEX_JINGLE_FACTORY (object);
  MuvexJingleFactoryPrivate *priv = self->priv;
  if (!_muvex_require_property (object, priv->session, "session"))
    return;
  if (!MUVEX_IS_C2S_PORTER (muvex_session_get_porter (priv->session)))
    {
      g_critical ("%s made with a session that has no server porter: it refuses every call",
          G_OBJECT_TYPE_NAME (object));
      return;
    }
  priv->porter = MUVEX_PORTER (g_object_ref (muvex_session_get_porter (priv->session)));
  priv->jingle_handler_id = muvex_porter_register_handler_from_anyone (priv->porter, MUVEX_STANZA_TYPE_IQ,
      MUVEX_STANZA_SUB_TYPE_SET, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL, jingle_cb, self, 0);
  priv->jingle_info = muvex_jingle_info_new (MUVEX_C2S_PORTER (priv->porter));
  jingle_media_rtp_register (self);
  jingle_transport_google_register (self);
  jingle_transport_rawudp_register (self);
  jingle_transport_iceudp_register (self);
}

static void
muvex_jingle_factory_class_init (MuvexJingleFactoryClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = muvex_jingle_factory_get_property;
  object_class->set_property = muvex_jingle_factory_set_property;
  object_class->constructed = muvex_jingle_factory_constructed;
  object_class->dispose = muvex_jingle_factory_dispose;

  g_object_class_install_property (object_class, PROP_SESSION,
      g_param_spec_object ("session", "MuvexSession object", "MuvexSession to listen for Jingle sessions on",
          MUVEX_TYPE_SESSION,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));

  GType type = G_TYPE_FROM_CLASS (klass);
  signals[NEW_SESSION] = g_signal_new ("new-session", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_BOOLEAN, G_TYPE_NONE, 2, MUVEX_TYPE_JINGLE_SESSION, G_TYPE_BOOLEAN);
  signals[QUERY_CAP] = g_signal_new ("query-cap", type, G_SIGNAL_RUN_LAST, 0, g_signal_accumulator_first_wins,
      NULL, _muvex_signals_marshal_BOOLEAN__OBJECT_STRING, G_TYPE_BOOLEAN, 2, MUVEX_TYPE_CONTACT,
      G_TYPE_STRING);
}

MuvexJingleFactory *
muvex_jingle_factory_new (MuvexSession *session)
{
  g_return_val_if_fail (MUVEX_IS_SESSION (session), NULL);
  return MUVEX_JINGLE_FACTORY (g_object_new (MUVEX_TYPE_JINGLE_FACTORY, "session", session, NULL));
}

void
muvex_jingle_factory_stop (MuvexJingleFactory *self)
{
  g_return_if_fail (MUVEX_IS_JINGLE_FACTORY (self));
  MuvexJingleFactoryPrivate *priv = self->priv;
  if (priv->porter != NULL && priv->jingle_handler_id != 0)
    {
      muvex_porter_unregister_handler (priv->porter, priv->jingle_handler_id);
      priv->jingle_handler_id = 0;
    }
}

MuvexJingleSession *
muvex_jingle_factory_create_session (
    MuvexJingleFactory *fac, const gchar *jid, MuvexJingleDialect dialect, gboolean local_hold)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_FACTORY (fac), NULL);
  g_return_val_if_fail (jid != NULL, NULL);
  MuvexJingleSession *sess = create_session (fac, NULL, jid, dialect, local_hold);
  if (sess != NULL)
    g_signal_emit (fac, signals[NEW_SESSION], 0, sess, TRUE);
  return sess;
}

void
muvex_jingle_factory_register_transport (MuvexJingleFactory *self, const gchar *xmlns, GType transport_type)
{
  g_return_if_fail (MUVEX_IS_JINGLE_FACTORY (self));
  g_return_if_fail (xmlns != NULL);
  g_return_if_fail (g_type_is_a (transport_type, MUVEX_TYPE_JINGLE_TRANSPORT_IFACE));
  g_hash_table_insert (self->priv->transports, (gpointer) xmlns, GSIZE_TO_POINTER (transport_type));
}

GType
muvex_jingle_factory_lookup_transport (MuvexJingleFactory *self, const gchar *xmlns)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_FACTORY (self), 0);
  g_return_val_if_fail (xmlns != NULL, 0);
  return GType (GPOINTER_TO_SIZE (g_hash_table_lookup (self->priv->transports, xmlns)));
}

void
muvex_jingle_factory_register_content_type (MuvexJingleFactory *self, const gchar *xmlns, GType content_type)
{
  g_return_if_fail (MUVEX_IS_JINGLE_FACTORY (self));
  g_return_if_fail (xmlns != NULL);
  g_return_if_fail (g_type_is_a (content_type, MUVEX_TYPE_JINGLE_CONTENT));
  g_hash_table_insert (self->priv->content_types, (gpointer) xmlns, GSIZE_TO_POINTER (content_type));
}

GType
muvex_jingle_factory_lookup_content_type (MuvexJingleFactory *self, const gchar *xmlns)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_FACTORY (self), 0);
  g_return_val_if_fail (xmlns != NULL, 0);
  return GType (GPOINTER_TO_SIZE (g_hash_table_lookup (self->priv->content_types, xmlns)));
}

MuvexJingleInfo *
muvex_jingle_factory_get_jingle_info (MuvexJingleFactory *self)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_FACTORY (self), NULL);
  return self->priv->jingle_info;
}
