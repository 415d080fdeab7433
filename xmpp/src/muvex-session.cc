// MuvexSession, MuvexPing and the heartbeat source.
#include "muvex/muvex-session.h"
#include "muvex-internal.h"

#include "muvex/muvex-meta-porter.h"

/* Session */

struct _MuvexSessionPrivate {
  // GObject may run dispose more than once; the flag makes the releasing happen the first time
  // only.
  gboolean disposed;
  gchar *full_jid;
  // NULL for a link-local session. That difference alone decides which kind of porter is made.
  MuvexXmppConnection *connection;
  // Made in session_constructed and not settable from outside. NULL again after dispose.
  MuvexPorter *porter;
  MuvexContactFactory *contact_factory;
};

struct _MuvexSession {
  GObject parent;
  MuvexSessionPrivate *priv;
};
typedef GObjectClass MuvexSessionClass;

G_DEFINE_TYPE_WITH_PRIVATE (MuvexSession, muvex_session, G_TYPE_OBJECT)

enum {
  PROP_CONNECTION = 1,
  PROP_PORTER,
  PROP_CONTACT_FACTORY,
  PROP_FULL_JID,
};

static void
muvex_session_init (MuvexSession *self)
{
  self->priv = static_cast<MuvexSessionPrivate *> (muvex_session_get_instance_private (self));
  // Made here and not in session_constructed because init runs before the construct properties are
  // set, so the factory is ready when the meta porter needs it.
  self->priv->contact_factory = muvex_contact_factory_new ();
}

static void
session_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexSessionPrivate *priv = MUVEX_SESSION (object)->priv;
  switch (id)
    {
    case PROP_CONNECTION:
      // Takes a reference that dispose drops. Nothing old has to be released, because the property
      // is construct-only and is set once.
      priv->connection = MUVEX_XMPP_CONNECTION (g_value_dup_object (value));
      break;
    case PROP_FULL_JID:
      g_free (priv->full_jid);
      priv->full_jid = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
session_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexSessionPrivate *priv = MUVEX_SESSION (object)->priv;
  switch (id)
    {
    case PROP_CONNECTION:
      g_value_set_object (value, priv->connection);
      break;
    case PROP_PORTER:
      g_value_set_object (value, priv->porter);
      break;
    case PROP_CONTACT_FACTORY:
      g_value_set_object (value, priv->contact_factory);
      break;
    case PROP_FULL_JID:
      g_value_set_string (value, priv->full_jid);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
session_constructed (GObject *object)
{
  MuvexSessionPrivate *priv = MUVEX_SESSION (object)->priv;
  // By now both construct-only properties have been set, so the connection and the JID can be
  // relied on to choose and build the porter.
  G_OBJECT_CLASS (muvex_session_parent_class)->constructed (object);
  /* A server account talks through its connection; a link-local one,
     which has none, reaches each peer through the meta porter. */
  if (priv->connection != NULL)
    priv->porter = muvex_c2s_porter_new (priv->connection, priv->full_jid);
  else
    priv->porter = muvex_meta_porter_new (priv->full_jid, priv->contact_factory);
}

static void
session_dispose (GObject *object)
{
  MuvexSessionPrivate *priv = MUVEX_SESSION (object)->priv;
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      // Clearing also sets the pointers to NULL, so the getters return NULL on a disposed session.
      // The JID stays readable until finalize.
      g_clear_object (&priv->connection);
      g_clear_object (&priv->porter);
      g_clear_object (&priv->contact_factory);
    }
  G_OBJECT_CLASS (muvex_session_parent_class)->dispose (object);
}

static void
session_finalize (GObject *object)
{
  g_free (MUVEX_SESSION (object)->priv->full_jid);
  G_OBJECT_CLASS (muvex_session_parent_class)->finalize (object);
}

static void
muvex_session_class_init (MuvexSessionClass *klass)
{
  klass->set_property = session_set_property;
  klass->get_property = session_get_property;
  klass->constructed = session_constructed;
  klass->dispose = session_dispose;
  klass->finalize = session_finalize;
  const GParamFlags construct
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  const GParamFlags ro = static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (klass, PROP_CONNECTION,
      g_param_spec_object ("connection", "Connection", "The MuvexXmppConnection associated with this session",
          MUVEX_TYPE_XMPP_CONNECTION, construct));
  g_object_class_install_property (klass, PROP_PORTER,
      g_param_spec_object (
          "porter", "Porter", "The MuvexPorter associated with this session", MUVEX_TYPE_PORTER, ro));
  g_object_class_install_property (klass, PROP_CONTACT_FACTORY,
      g_param_spec_object ("contact-factory", "Contact factory",
          "The MuvexContactFactory associated with this session", MUVEX_TYPE_CONTACT_FACTORY, ro));
  g_object_class_install_property (klass, PROP_FULL_JID,
      g_param_spec_string ("full-jid", "Full JID", "The user's JID in this session", NULL, construct));
}

// Both arguments are required; if either check fails the result is NULL. The caller owns the
// returned session.
MuvexSession *
muvex_session_new_with_connection (MuvexXmppConnection *conn, const gchar *full_jid)
{
  g_return_val_if_fail (MUVEX_IS_XMPP_CONNECTION (conn), NULL);
  g_return_val_if_fail (full_jid != NULL, NULL);
  return MUVEX_SESSION (g_object_new (MUVEX_TYPE_SESSION, "connection", conn, "full-jid", full_jid, NULL));
}

MuvexSession *
muvex_session_new_ll (const gchar *full_jid)
{
  return MUVEX_SESSION (g_object_new (MUVEX_TYPE_SESSION, "full-jid", full_jid, NULL));
}

void
muvex_session_start (MuvexSession *session)
{
  g_return_if_fail (MUVEX_IS_SESSION (session));
  muvex_porter_start (session->priv->porter);
}

MuvexPorter *
muvex_session_get_porter (MuvexSession *session)
{
  g_return_val_if_fail (MUVEX_IS_SESSION (session), NULL);
  // The pointer is borrowed: a caller that wants to keep the porter beyond the session must take
  // its own reference.
  return session->priv->porter;
}

MuvexContactFactory *
muvex_session_get_contact_factory (MuvexSession *session)
{
  g_return_val_if_fail (MUVEX_IS_SESSION (session), NULL);
  return session->priv->contact_factory;
}

void
muvex_session_set_jid (MuvexSession *session, const gchar *jid)
{
  g_return_if_fail (MUVEX_IS_SESSION (session));
  /* The copy is made first: @jid may be the session's own string. */
  gchar *copy = g_strdup (jid);
  // Strings handed out earlier by muvex_session_get_jid stop being valid here, so callers should
  // not hold on to them across a change of JID.
  g_free (session->priv->full_jid);
  session->priv->full_jid = copy;
  /* The session owns its meta porter and renames its user also where
   * the porter was made with a JID. */
  if (MUVEX_IS_META_PORTER (session->priv->porter))
    _muvex_meta_porter_rename (MUVEX_META_PORTER (session->priv->porter), copy);
}

const gchar *
muvex_session_get_jid (MuvexSession *session)
{
  g_return_val_if_fail (MUVEX_IS_SESSION (session), NULL);
  return session->priv->full_jid;
}

/* Heartbeat source */

typedef struct {
  // Must stay the first member, since the callbacks cast the GSource pointer to HeartbeatSource
  // and back.
  GSource source;
  // In seconds; 0 turns the heartbeat off while the source stays attached.
  guint interval;
  // Monotonic time in microseconds, so changes to the wall clock do not move the next beat. It
  // means nothing while the interval is 0.
  gint64 next_wakeup;
} HeartbeatSource;

#define USEC_PER_SEC G_GINT64_CONSTANT (1000000)

// Tells the main loop how long it may sleep. The -1 puts no limit on the wait and is what a
// switched-off heartbeat reports.
static gboolean
heartbeat_prepare (GSource *source, gint *timeout)
{
  HeartbeatSource *self = reinterpret_cast<HeartbeatSource *> (source);
  *timeout = -1;
  if (self->interval == 0)
    return FALSE;
  gint64 now = g_source_get_time (source);
  if (now > self->next_wakeup)
    return TRUE;
  // Microseconds become whole milliseconds, rounded down: 1500 left gives a timeout of 1. The loop
  // may thus wake slightly early, in which case heartbeat_check says no and the wait is worked out
  // again. Very long waits are capped to fit a gint.
  gint64 remaining = (self->next_wakeup - now) / 1000;
  *timeout = remaining > G_MAXINT ? G_MAXINT : gint (remaining);
  return FALSE;
}

static gboolean
heartbeat_check (GSource *source)
{
  HeartbeatSource *self = reinterpret_cast<HeartbeatSource *> (source);
  if (self->interval == 0)
    return FALSE;
  // Uses the same strict comparison as heartbeat_prepare, so the two agree on when a beat is due.
  return g_source_get_time (source) > self->next_wakeup;
}

static gboolean
heartbeat_dispatch (GSource *source, GSourceFunc callback, gpointer data)
{
  HeartbeatSource *self = reinterpret_cast<HeartbeatSource *> (source);
  if (callback == NULL)
    {
      // Returning FALSE makes GLib remove the source, so the warning is not repeated on every
      // wakeup.
      g_warning ("No callback set for MuvexHeartbeatSource %p", static_cast<void *> (source));
      return FALSE;
    }
  callback (data);
  // Counts from this dispatch and not from the planned time, so late beats are not made up for.
  // With an interval of 60, a beat due at 60 s but run at 75 s is followed by one at 135 s. The
  // interval is read after the callback, so a change made inside it takes effect. The callback's
  // own return value is ignored.
  self->next_wakeup = g_source_get_time (source) + gint64 (self->interval) * USEC_PER_SEC;
  return TRUE;
}

static void
heartbeat_finalize (GSource *source)
{
  (void) source;
}

// The address of this table also identifies heartbeat sources:
// muvex_heartbeat_source_update_interval compares against it before it casts.
static GSourceFuncs heartbeat_funcs = {
  heartbeat_prepare,
  heartbeat_check,
  heartbeat_dispatch,
  heartbeat_finalize,
  NULL,
  NULL,
};

GSource *
muvex_heartbeat_source_new (guint interval)
{
  // GLib allocates the whole HeartbeatSource from the size given here. The caller owns the
  // reference and still has to set a callback and attach the source.
  GSource *source = g_source_new (&heartbeat_funcs, sizeof (HeartbeatSource));
  HeartbeatSource *self = reinterpret_cast<HeartbeatSource *> (source);
  self->interval = interval;
  self->next_wakeup = g_get_monotonic_time () + gint64 (interval) * USEC_PER_SEC;
  return source;
}

// Moves the pending beat so that it still counts from the last one. If the interval is 60 and 20 s
// have passed, a change to 30 leaves 10 s to wait, and a change to 10 makes the beat due at once.
void
muvex_heartbeat_source_update_interval (GSource *source, guint interval)
{
  g_return_if_fail (source != NULL);
  /* Any other source has no interval to change. */
  g_return_if_fail (source->source_funcs == &heartbeat_funcs);
  HeartbeatSource *self = reinterpret_cast<HeartbeatSource *> (source);
  if (self->interval == interval)
    return;
  // While it was off, next_wakeup was not kept up to date. Starting from the present time makes
  // the first beat come one full new interval from now.
  if (self->interval == 0)
    self->next_wakeup = g_get_monotonic_time ();
  self->next_wakeup += (gint64 (interval) - gint64 (self->interval)) * USEC_PER_SEC;
  self->interval = interval;
}

/* Ping */

struct _MuvexPingPrivate {
  MuvexPorter *porter;
  guint interval;
  // The ping keeps its own reference besides the one held by the main context. NULL until
  // ping_constructed has run, and after dispose.
  GSource *heartbeat;
  guint handler_id;
  gboolean disposed;
};

struct _MuvexPing {
  GObject parent;
  MuvexPingPrivate *priv;
};
typedef GObjectClass MuvexPingClass;

G_DEFINE_TYPE_WITH_PRIVATE (MuvexPing, muvex_ping, G_TYPE_OBJECT)

enum {
  PROP_PING_PORTER = 1,
  PROP_PING_INTERVAL
};

static void
muvex_ping_init (MuvexPing *self)
{
  self->priv = static_cast<MuvexPingPrivate *> (muvex_ping_get_instance_private (self));
}

static void
ping_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexPingPrivate *priv = MUVEX_PING (object)->priv;
  switch (id)
    {
    case PROP_PING_PORTER:
      priv->porter = MUVEX_PORTER (g_value_dup_object (value));
      break;
    case PROP_PING_INTERVAL:
      priv->interval = g_value_get_uint (value);
      // During construction there is no source yet and the value is only stored; ping_constructed
      // then passes it on. Later changes go straight to the running source.
      if (priv->heartbeat != NULL)
        muvex_heartbeat_source_update_interval (priv->heartbeat, priv->interval);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
ping_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexPingPrivate *priv = MUVEX_PING (object)->priv;
  switch (id)
    {
    case PROP_PING_PORTER:
      g_value_set_object (value, priv->porter);
      break;
    case PROP_PING_INTERVAL:
      g_value_set_uint (value, priv->interval);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static gboolean
ping_request_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer data)
{
  (void) data;
  muvex_porter_acknowledge_iq (porter, stanza, 0);
  return TRUE;
}

static gboolean
keep_alive (gpointer data)
{
  g_return_val_if_fail (MUVEX_IS_PING (data), TRUE);
  MuvexPing *self = MUVEX_PING (data);
  // No callback is passed, so the outcome of the send is not looked at here.
  muvex_c2s_porter_send_whitespace_ping_async (MUVEX_C2S_PORTER (self->priv->porter), NULL, NULL, NULL);
  return TRUE;
}

static void
ping_constructed (GObject *object)
{
  MuvexPing *self = MUVEX_PING (object);
  MuvexPingPrivate *priv = self->priv;
  G_OBJECT_CLASS (muvex_ping_parent_class)->constructed (object);
  // Without a porter neither the handler nor the heartbeat is set up. The zero id and the NULL
  // source left behind are what ping_dispose tests for.
  if (!_muvex_require_property (object, priv->porter, "porter"))
    return;
  priv->handler_id = muvex_porter_register_handler_from_anyone (priv->porter, MUVEX_STANZA_TYPE_IQ,
      MUVEX_STANZA_SUB_TYPE_GET, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL, ping_request_cb, self, '(', "ping",
      ':', "urn:xmpp:ping", ')', 0);
  // Created even when the interval is 0, so that setting the property later is enough to start the
  // beats.
  priv->heartbeat = muvex_heartbeat_source_new (priv->interval);
  // The source holds a plain pointer to the ping and no reference, so the ping can still be freed.
  // In return ping_dispose has to destroy the source before the object goes away.
  g_source_set_callback (priv->heartbeat, keep_alive, self, NULL);
  // NULL stands for the default main context, so the beats run wherever that context is iterated.
  g_source_attach (priv->heartbeat, NULL);
}

static void
ping_dispose (GObject *object)
{
  MuvexPingPrivate *priv = MUVEX_PING (object)->priv;
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      if (priv->handler_id != 0)
        muvex_porter_unregister_handler (priv->porter, priv->handler_id);
      priv->handler_id = 0;
      g_clear_object (&priv->porter);
      if (priv->heartbeat != NULL)
        {
          // Destroying detaches the source from its context, so keep_alive is not called again;
          // the unref then drops the ping's own reference.
          g_source_destroy (priv->heartbeat);
          g_source_unref (priv->heartbeat);
          priv->heartbeat = NULL;
        }
    }
  G_OBJECT_CLASS (muvex_ping_parent_class)->dispose (object);
}

static void
muvex_ping_class_init (MuvexPingClass *klass)
{
  klass->set_property = ping_set_property;
  klass->get_property = ping_get_property;
  klass->constructed = ping_constructed;
  klass->dispose = ping_dispose;
  g_object_class_install_property (klass, PROP_PING_PORTER,
      g_param_spec_object ("porter", "Muvex C2S porter", "the muvex porter to set up keepalive pings on",
          MUVEX_TYPE_C2S_PORTER,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (klass, PROP_PING_INTERVAL,
      g_param_spec_uint ("ping-interval", "Ping interval",
          "keepalive ping interval in seconds, or 0 to disable", 0, G_MAXUINT, 0,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
}

MuvexPing *
muvex_ping_new (MuvexC2SPorter *porter, guint interval)
{
  g_return_val_if_fail (MUVEX_IS_C2S_PORTER (porter), NULL);
  return MUVEX_PING (g_object_new (MUVEX_TYPE_PING, "porter", porter, "ping-interval", interval, NULL));
}
