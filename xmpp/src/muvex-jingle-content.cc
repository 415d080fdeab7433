// MuvexJingleContent: one stream of a Jingle session, its negotiation
// messages, and the relay of candidates between the application and its
// transport.
#include "muvex-jingle-internal.h"
#include "muvex-internal.h"
#include "muvex/muvex-utils.h"

#include <cstring>

// A content starts either from properties set locally or from a peer's XML through
// muvex_jingle_content_parse_add, and the state field then decides what may go on the wire. Media
// readiness, the first local candidate and transport state changes all funnel into
// try_send_or_ready, which either emits "ready" and leaves the signalling to its listener or sends
// content-add or content-accept itself. Codec and description details are delegated to subclass
// virtual methods, and candidates to the transport object. Removal ends in the "removed" signal,
// after the peer's reply when the peer had to be told. Public entry points need a non-NULL
// session.
struct _MuvexJingleContentPrivate {
  gchar *name;
  gchar *creator;
  // TRUE from instance init; muvex_jingle_content_parse_add turns it off. It selects which state
  // counts as ready and whether content-add or content-accept is sent.
  gboolean created_by_us;
  MuvexJingleContentState state;
  MuvexJingleContentSenders senders;
  gchar *content_ns;
  gchar *transport_ns;
  gchar *disposition;
  // The content owns the reference that adopt_transport stores here, and dispose drops it. It
  // stays NULL until a transport namespace has been set or parsed, so users of this field check it
  // first.
  MuvexJingleTransportIface *transport;
  // Set once by _muvex_jingle_content_set_media_ready and not cleared again in this file.
  gboolean media_ready;
  // Latches on the first non-empty batch of local candidates. A locally created RTP content is not
  // ready before that.
  gboolean have_local_candidates;
  // GLib source id of the pending idle callback, 0 when none is queued. Dispose relies on it to
  // cancel a callback that would otherwise run with a dead content.
  guint transport_accept_source;
  // Highest component id given to a share channel so far. It starts at 0, so the first channel
  // gets 1 and 0 stays free as the failure value.
  guint last_share_channel_component_id;
  gboolean dispose_has_run;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexJingleContent, muvex_jingle_content, G_TYPE_OBJECT)

enum {
  // Starts at 1 because GObject reserves property id 0.
  PROP_SESSION = 1,
  PROP_CONTENT_NS,
  PROP_TRANSPORT_NS,
  PROP_NAME,
  PROP_SENDERS,
  PROP_STATE,
  PROP_DISPOSITION,
  PROP_LOCALLY_CREATED,
};

enum {
  READY,
  NEW_CANDIDATES,
  NEW_SHARE_CHANNEL,
  COMPLETED,
  REMOVED,
  N_SIGNALS
};
// Signal ids, filled in by class_init and indexed by the enum above; N_SIGNALS must stay last
// there because it sizes this array.
static guint signals[N_SIGNALS];

static void try_send_or_ready (MuvexJingleContent *self);

// GObject hands out zeroed private data, so the strings, the transport and the source id already
// start as NULL or 0. Only the fields whose starting value matters by name are set here.
static void
muvex_jingle_content_init (MuvexJingleContent *self)
{
  self->priv = static_cast<MuvexJingleContentPrivate *> (muvex_jingle_content_get_instance_private (self));
  self->priv->created_by_us = TRUE;
  self->priv->state = MUVEX_JINGLE_CONTENT_STATE_EMPTY;
}

// GObject may run dispose more than once, so the flag limits the cleanup to the first run while
// the parent is still chained up to each time. The session is not released because the content
// holds no reference to it.
static void
muvex_jingle_content_dispose (GObject *object)
{
  MuvexJingleContentPrivate *priv = MUVEX_JINGLE_CONTENT (object)->priv;
  if (!priv->dispose_has_run)
    {
      priv->dispose_has_run = TRUE;
      // The idle source carries a bare pointer to this content without a reference, so it has to
      // be removed before the object goes away.
      if (priv->transport_accept_source != 0)
        {
          g_source_remove (priv->transport_accept_source);
          priv->transport_accept_source = 0;
        }
      g_clear_object (&priv->transport);
      g_clear_pointer (&priv->name, g_free);
      g_clear_pointer (&priv->creator, g_free);
      g_clear_pointer (&priv->content_ns, g_free);
      g_clear_pointer (&priv->transport_ns, g_free);
      g_clear_pointer (&priv->disposition, g_free);
    }
  G_OBJECT_CLASS (muvex_jingle_content_parent_class)->dispose (object);
}

// Passes the transport's candidate list on unchanged as the content's own signal, so listeners
// need not know the transport object. The user data is the content itself.
static void
new_transport_candidates_cb (MuvexJingleTransportIface *, GList *candidates, gpointer user_data)
{
  g_signal_emit (user_data, signals[NEW_CANDIDATES], 0, candidates);
}

/* Keeps @transport (the only reference) and tells the subclass. */
static void
adopt_transport (MuvexJingleContent *self, MuvexJingleTransportIface *t)
{
  // A content gets one transport in its lifetime; a second adoption aborts here instead of leaking
  // the first.
  g_assert (self->priv->transport == NULL);
  self->priv->transport = t;
  MuvexJingleContentClass *klass = MUVEX_JINGLE_CONTENT_GET_CLASS (self);
  if (klass->transport_created != NULL)
    klass->transport_created (self, t);
}

// Creates a transport and hooks up its candidate signal, but does not store it. The caller owns
// the result until it passes it to adopt_transport. Connecting this early means that candidates
// parsed before adoption are already relayed.
static MuvexJingleTransportIface *
make_transport (MuvexJingleContent *self, GType type, const gchar *ns)
{
  MuvexJingleTransportIface *t = muvex_jingle_transport_iface_new (type, self, ns);
  g_signal_connect (t, "new-candidates", G_CALLBACK (new_transport_candidates_cb), self);
  return t;
}

static void
muvex_jingle_content_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexJingleContent *self = MUVEX_JINGLE_CONTENT (object);
  MuvexJingleContentPrivate *priv = self->priv;
  switch (property_id)
    {
    case PROP_SESSION:
      g_value_set_object (value, self->session);
      break;
    case PROP_CONTENT_NS:
      g_value_set_string (value, priv->content_ns);
      break;
    case PROP_TRANSPORT_NS:
      g_value_set_string (value, priv->transport_ns);
      break;
    case PROP_NAME:
      g_value_set_string (value, priv->name);
      break;
    case PROP_SENDERS:
      g_value_set_uint (value, priv->senders);
      break;
    case PROP_STATE:
      g_value_set_uint (value, priv->state);
      break;
    case PROP_DISPOSITION:
      g_value_set_string (value, priv->disposition);
      break;
    case PROP_LOCALLY_CREATED:
      g_value_set_boolean (value, priv->created_by_us);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

static void
muvex_jingle_content_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexJingleContent *self = MUVEX_JINGLE_CONTENT (object);
  MuvexJingleContentPrivate *priv = self->priv;
  switch (property_id)
    {
    case PROP_SESSION:
      // Borrowed pointer: g_value_get_object adds no reference, so the session has to outlive its
      // contents.
      self->session = MUVEX_JINGLE_SESSION (g_value_get_object (value));
      break;
    case PROP_CONTENT_NS:
      g_free (priv->content_ns);
      priv->content_ns = g_value_dup_string (value);
      break;
      case PROP_TRANSPORT_NS: {
        // The namespace can be changed only while no transport exists, since setting a non-NULL
        // value below creates one at once.
        g_return_if_fail (priv->transport == NULL);
        g_free (priv->transport_ns);
        priv->transport_ns = g_value_dup_string (value);
        if (priv->transport_ns != NULL)
          {
            // The factory comes from the session, so the session must be set first. GObject
            // guarantees this at construction, because construct-only properties such as "session"
            // are applied before ordinary ones.
            GType transport_type = muvex_jingle_factory_lookup_transport (
                muvex_jingle_session_get_factory (self->session), priv->transport_ns);
            // With an unregistered namespace the setter logs a critical and returns; transport_ns
            // keeps the new value but no transport is created.
            g_return_if_fail (transport_type != 0);
            adopt_transport (self, make_transport (self, transport_type, priv->transport_ns));
          }
      }
      break;
    case PROP_NAME:
      // The name is set at most once through the property. GObject also applies the NULL default
      // of a construct property, which leaves the field free for muvex_jingle_content_parse_add to
      // fill.
      g_return_if_fail (priv->name == NULL);
      priv->name = g_value_dup_string (value);
      break;
    case PROP_SENDERS:
      priv->senders = MuvexJingleContentSenders (g_value_get_uint (value));
      break;
    case PROP_STATE:
      priv->state = MuvexJingleContentState (g_value_get_uint (value));
      break;
    case PROP_DISPOSITION:
      // The first non-NULL value set through the property sticks. muvex_jingle_content_parse_add
      // bypasses this guard and may replace it with what the peer sent.
      g_return_if_fail (priv->disposition == NULL);
      priv->disposition = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

// Fallback for the get_default_senders virtual method, used when a peer's stanza has no senders
// attribute. Subclasses may override it.
static MuvexJingleContentSenders
default_senders (MuvexJingleContent *)
{
  return MUVEX_JINGLE_CONTENT_SENDERS_BOTH;
}

// The session is checked here rather than in instance init because init runs before the construct
// properties are applied.
static void
muvex_jingle_content_constructed (GObject *object)
{
  G_OBJECT_CLASS (muvex_jingle_content_parent_class)->constructed (object);
  _muvex_require_property (object, MUVEX_JINGLE_CONTENT (object)->session, "session");
}

static void
muvex_jingle_content_class_init (MuvexJingleContentClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->constructed = muvex_jingle_content_constructed;
  object_class->get_property = muvex_jingle_content_get_property;
  object_class->set_property = muvex_jingle_content_set_property;
  object_class->dispose = muvex_jingle_content_dispose;
  // parse_description and produce_description get no default here. The code that calls them
  // asserts that they are set, so a concrete subclass has to supply both.
  klass->get_default_senders = default_senders;

  GParamFlags rw = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  // Construct-only properties can be given to g_object_new but not changed later, which fixes the
  // session and the name property for the object's life.
  GParamFlags co = GParamFlags (rw | G_PARAM_CONSTRUCT_ONLY);
  g_object_class_install_property (object_class, PROP_SESSION,
      g_param_spec_object ("session", "MuvexJingleSession object",
          "Jingle session object that owns this content.", MUVEX_TYPE_JINGLE_SESSION, co));
  g_object_class_install_property (object_class, PROP_CONTENT_NS,
      g_param_spec_string (
          "content-ns", "Content namespace", "Namespace identifying the content type.", NULL, rw));
  g_object_class_install_property (object_class, PROP_TRANSPORT_NS,
      g_param_spec_string (
          "transport-ns", "Transport namespace", "Namespace identifying the transport type.", NULL, rw));
  g_object_class_install_property (object_class, PROP_NAME,
      g_param_spec_string ("name", "Content name", "A unique content name in the session.", NULL, co));
  g_object_class_install_property (object_class, PROP_SENDERS,
      g_param_spec_uint ("senders", "Stream senders", "Valid senders for the stream.", 0, G_MAXUINT, 0, rw));
  g_object_class_install_property (object_class, PROP_STATE,
      g_param_spec_uint (
          "state", "Content state", "The current state that the content is in.", 0, G_MAXUINT, 0, rw));
  g_object_class_install_property (object_class, PROP_DISPOSITION,
      g_param_spec_string ("disposition", "Content disposition",
          "Distinguishes between 'session' and other contents.", NULL, rw));
  g_object_class_install_property (object_class, PROP_LOCALLY_CREATED,
      g_param_spec_boolean ("locally-created", "Locally created",
          "True if the content was created by the local client.", FALSE,
          GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));

  GType type = G_TYPE_FROM_CLASS (klass);
  signals[READY] = g_signal_new ("ready", type, GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), 0, NULL,
      NULL, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  // The argument is a plain pointer to a GList, so GObject neither copies nor frees it for the
  // handlers.
  signals[NEW_CANDIDATES] = g_signal_new ("new-candidates", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__POINTER, G_TYPE_NONE, 1, G_TYPE_POINTER);
  // Carries the channel name and its component id, in the order in which setup_share_channel emits
  // them.
  signals[NEW_SHARE_CHANNEL] = g_signal_new ("new-share-channel", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      NULL, G_TYPE_NONE, 2, G_TYPE_STRING, G_TYPE_UINT);
  signals[COMPLETED] = g_signal_new (
      "completed", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  signals[REMOVED] = g_signal_new ("removed", type, GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), 0,
      NULL, NULL, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
}

/* Senders: wire values. */

static MuvexJingleContentSenders
parse_senders (const gchar *txt)
{
  if (txt == NULL)
    return MUVEX_JINGLE_CONTENT_SENDERS_NONE;
  if (!strcmp (txt, "initiator"))
    return MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR;
  if (!strcmp (txt, "responder"))
    return MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER;
  if (!strcmp (txt, "both"))
    return MUVEX_JINGLE_CONTENT_SENDERS_BOTH;
  return MUVEX_JINGLE_CONTENT_SENDERS_NONE;
}

// Inverse of parse_senders for the three values that have a wire form. NONE has none and hits the
// assertion, so senders must be settled before a non-Google content node is produced.
static const gchar *
produce_senders (MuvexJingleContentSenders senders)
{
  switch (senders)
    {
    case MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR:
      return "initiator";
    case MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER:
      return "responder";
    case MUVEX_JINGLE_CONTENT_SENDERS_BOTH:
      return "both";
    default:
      g_assert_not_reached ();
    }
  return NULL;
}

static MuvexJingleDialect
dialect_of (MuvexJingleContent *c)
{
  return muvex_jingle_session_get_dialect (c->session);
}

// Idle callback queued by muvex_jingle_content_parse_add for the GTALK_P2P dialect. It
// acknowledges the transport by namespace alone, without candidates.
static gboolean
send_transport_accept (gpointer user_data)
{
  MuvexJingleContent *c = MUVEX_JINGLE_CONTENT (user_data);
  MuvexNode *sess_node;
  MuvexStanza *msg
      = muvex_jingle_session_new_message (c->session, MUVEX_JINGLE_ACTION_TRANSPORT_ACCEPT, &sess_node);
  muvex_node_add_child_ns (sess_node, "transport", c->priv->transport_ns);
  muvex_jingle_session_send (c->session, msg);
  // Returning G_SOURCE_REMOVE destroys the source, so the stored id is cleared to keep dispose
  // from removing an id that no longer exists.
  c->priv->transport_accept_source = 0;
  return G_SOURCE_REMOVE;
}

// Fills a fresh content from a peer's offer: transport type first, then senders, description,
// disposition and candidates. The state becomes NEW only at the end, so after an error it is still
// EMPTY. Fields written before the error are kept, and a second parse of the same object can trip
// the assertion on transport_ns.
void
muvex_jingle_content_parse_add (
    MuvexJingleContent *c, MuvexNode *content_node, gboolean google_mode, GError **error)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  MuvexJingleContentPrivate *priv = c->priv;
  MuvexJingleDialect dialect = dialect_of (c);
  // Must come before the creator fallback below, because muvex_jingle_content_creator_is_initiator
  // reads this flag.
  priv->created_by_us = FALSE;

  MuvexNode *desc_node = muvex_node_get_child (content_node, "description");
  MuvexNode *trans_node = muvex_node_get_child (content_node, "transport");
  const gchar *creator = muvex_node_get_attribute (content_node, "creator");
  const gchar *name = muvex_node_get_attribute (content_node, "name");
  const gchar *senders = muvex_node_get_attribute (content_node, "senders");
  g_assert (priv->transport_ns == NULL);

  GType transport_type = 0;
  if (google_mode)
    {
      if (creator == NULL)
        creator = "initiator";
      if (priv->name == NULL)
        priv->name = g_strdup ("gtalk");
      if (trans_node == NULL)
        {
          /* Old peers put their candidates straight in the session. */
          g_object_set (c->session, "dialect", guint (MUVEX_JINGLE_DIALECT_GTALK_LEGACY), NULL);
          transport_type
              = muvex_jingle_factory_lookup_transport (muvex_jingle_session_get_factory (c->session), "");
          if (transport_type == 0)
            {
              _muvex_jingle_bad_request (error, "gtalk-p2p transport unsupported");
              return;
            }
          priv->transport_ns = g_strdup ("");
          // The local copy was read before the session's dialect changed, so it is updated too;
          // the check at the end of the function uses the copy.
          dialect = MUVEX_JINGLE_DIALECT_GTALK_LEGACY;
        }
    }
  else
    {
      // This client leaves out the creator, so it is worked out from the roles. The content is the
      // peer's, so if the local side started the session the creator is "responder", otherwise
      // "initiator".
      if (creator == NULL && muvex_jingle_session_peer_has_cap (c->session, "\agoogle-webmail-client"))
        creator = muvex_jingle_content_creator_is_initiator (c) ? "initiator" : "responder";
      if (trans_node == NULL || creator == NULL || name == NULL)
        {
          _muvex_jingle_bad_request (error, "missing required content attributes or elements");
          return;
        }
      g_assert (priv->name == NULL);
      priv->name = g_strdup (name);
    }

  // Still 0 unless the legacy branch found a type. That branch is the only way to get this far
  // without a transport element, so trans_node is not NULL here.
  if (transport_type == 0)
    {
      const gchar *ns = muvex_node_get_ns (trans_node);
      if (ns != NULL)
        transport_type
            = muvex_jingle_factory_lookup_transport (muvex_jingle_session_get_factory (c->session), ns);
      if (transport_type == 0)
        {
          _muvex_jingle_bad_request (error, "unsupported content transport");
          return;
        }
      priv->transport_ns = g_strdup (ns);
    }

  // A missing attribute takes the subclass default, while a present but unknown word becomes NONE
  // and is rejected below.
  if (senders == NULL)
    priv->senders = MUVEX_JINGLE_CONTENT_GET_CLASS (c)->get_default_senders (c);
  else
    priv->senders = parse_senders (senders);
  if (priv->senders == MUVEX_JINGLE_CONTENT_SENDERS_NONE)
    {
      _muvex_jingle_bad_request (error, "invalid content senders");
      return;
    }

  // The caller may pass NULL for error, so failure is detected through a local GError and then
  // propagated.
  GError *e = NULL;
  MuvexJingleContentClass *klass = MUVEX_JINGLE_CONTENT_GET_CLASS (c);
  void (*virtual_method) (MuvexJingleContent *, MuvexNode *, GError **) = klass->parse_description;
  g_assert (virtual_method != NULL);
  // desc_node is NULL when the offer has no description element; the subclass has to cope with
  // that and report an error if it needs one.
  virtual_method (c, desc_node, &e);
  if (e != NULL)
    {
      g_propagate_error (error, e);
      return;
    }

  const gchar *disposition = muvex_node_get_attribute (content_node, "disposition");
  // An absent disposition means "session", which is also the value that makes try_send_or_ready
  // defer to the "ready" signal while the session is being set up.
  if (disposition == NULL)
    disposition = "session";
  if (muvex_strdiff (disposition, priv->disposition))
    {
      g_free (priv->disposition);
      priv->disposition = g_strdup (disposition);
    }

  MuvexJingleTransportIface *t = make_transport (c, transport_type, priv->transport_ns);
  if (trans_node != NULL)
    {
      muvex_jingle_transport_iface_parse_candidates (t, trans_node, &e);
      if (e != NULL)
        {
          // The transport has not been adopted yet, so this function still owns it and must
          // release it. The content is left without a transport.
          g_object_unref (t);
          g_propagate_error (error, e);
          return;
        }
    }
  adopt_transport (c, t);

  g_assert (priv->creator == NULL);
  priv->creator = g_strdup (creator);
  priv->state = MUVEX_JINGLE_CONTENT_STATE_NEW;

  // The accept is sent from the main loop, after the current parsing has returned. The check on
  // the source id keeps a second callback from being queued.
  if (dialect == MUVEX_JINGLE_DIALECT_GTALK_P2P && priv->transport_accept_source == 0)
    priv->transport_accept_source = g_idle_add (send_transport_accept, c);
}

// Appends this content to a session message. Google dialects have no content wrapper, so the
// description goes straight into the parent; other dialects get a content element with name,
// senders and creator. trans_node is written only when include_transport is set, so callers should
// initialise it.
void
muvex_jingle_content_produce_node (MuvexJingleContent *c, MuvexNode *parent, gboolean include_description,
    gboolean include_transport, MuvexNode **trans_node)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  MuvexJingleContentPrivate *priv = c->priv;
  MuvexJingleDialect dialect = dialect_of (c);
  MuvexNode *content_node;
  if (MUVEX_JINGLE_DIALECT_IS_GOOGLE (dialect))
    content_node = parent;
  else
    {
      content_node = muvex_node_add_child (parent, "content");
      muvex_node_set_attributes (content_node, "name", priv->name, "senders", produce_senders (priv->senders),
          "creator", muvex_jingle_content_creator_is_initiator (c) ? "initiator" : "responder", NULL);
    }
  if (include_description)
    {
      void (*virtual_method) (MuvexJingleContent *, MuvexNode *)
          = MUVEX_JINGLE_CONTENT_GET_CLASS (c)->produce_description;
      g_assert (virtual_method != NULL);
      virtual_method (c, content_node);
    }
  if (include_transport)
    {
      MuvexNode *t;
      // The legacy dialect has no transport element either, so candidates will be injected
      // directly into the parent node.
      if (dialect == MUVEX_JINGLE_DIALECT_GTALK_LEGACY)
        t = parent;
      else
        t = muvex_node_add_child_ns (content_node, "transport", priv->transport_ns);
      if (trans_node != NULL)
        *trans_node = t;
    }
}

// Applies a direction change sent by the peer. Unlike the add and accept parsers, a missing
// senders attribute is an error here, since the message would then carry no change. Nothing is
// sent back from here.
void
muvex_jingle_content_update_senders (MuvexJingleContent *c, MuvexNode *content_node, GError **error)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  MuvexJingleContentSenders senders = parse_senders (muvex_node_get_attribute (content_node, "senders"));
  if (senders == MUVEX_JINGLE_CONTENT_SENDERS_NONE)
    {
      _muvex_jingle_bad_request (error, "invalid content senders in stream");
      return;
    }
  c->priv->senders = senders;
  g_object_notify (G_OBJECT (c), "senders");
}

// Handles the peer's acceptance of a content. Senders and description are applied before the state
// moves to ACCEPTED, so a bad description leaves the state as it was, although a senders change
// made before it stays.
void
muvex_jingle_content_parse_accept (
    MuvexJingleContent *c, MuvexNode *content_node, gboolean google_mode, GError **error)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  MuvexJingleContentPrivate *priv = c->priv;
  MuvexNode *desc_node = muvex_node_get_child (content_node, "description");
  MuvexNode *trans_node = muvex_node_get_child (content_node, "transport");
  const gchar *senders_s = muvex_node_get_attribute (content_node, "senders");

  // An RTP answer without a transport element in Google mode marks the peer as one that speaks the
  // legacy dialect, so later messages are built that way.
  if (MUVEX_IS_JINGLE_MEDIA_RTP (c) && google_mode && trans_node == NULL)
    g_object_set (c->session, "dialect", guint (MUVEX_JINGLE_DIALECT_GTALK_LEGACY), NULL);

  MuvexJingleContentSenders senders = senders_s == NULL
                                          ? MUVEX_JINGLE_CONTENT_GET_CLASS (c)->get_default_senders (c)
                                          : parse_senders (senders_s);
  if (senders == MUVEX_JINGLE_CONTENT_SENDERS_NONE)
    {
      _muvex_jingle_bad_request (error, "invalid content senders");
      return;
    }
  if (senders != priv->senders)
    {
      priv->senders = senders;
      g_object_notify (G_OBJECT (c), "senders");
    }

  GError *e = NULL;
  void (*virtual_method) (MuvexJingleContent *, MuvexNode *, GError **)
      = MUVEX_JINGLE_CONTENT_GET_CLASS (c)->parse_description;
  g_assert (virtual_method != NULL);
  virtual_method (c, desc_node, &e);
  if (e != NULL)
    {
      g_propagate_error (error, e);
      return;
    }

  // The state is announced before the candidates are parsed, so listeners see ACCEPTED before
  // remote candidates that come with the accept are handled.
  priv->state = MUVEX_JINGLE_CONTENT_STATE_ACCEPTED;
  g_object_notify (G_OBJECT (c), "state");

  // Candidate errors are dropped here because the content has already been accepted.
  if (trans_node != NULL && priv->transport != NULL)
    muvex_jingle_transport_iface_parse_candidates (priv->transport, trans_node, NULL);
}

void
muvex_jingle_content_parse_description_info (MuvexJingleContent *c, MuvexNode *content_node, GError **error)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  MuvexNode *desc_node = muvex_node_get_child (content_node, "description");
  if (desc_node == NULL)
    {
      _muvex_jingle_bad_request (error, "invalid description-info action");
      return;
    }
  // An update to our own offer is ignored without an error until the peer has accepted that offer.
  // For contents the peer created, updates are parsed in any state.
  if (c->priv->created_by_us && c->priv->state < MUVEX_JINGLE_CONTENT_STATE_ACCEPTED)
    return;
  void (*virtual_method) (MuvexJingleContent *, MuvexNode *, GError **)
      = MUVEX_JINGLE_CONTENT_GET_CLASS (c)->parse_description;
  g_assert (virtual_method != NULL);
  virtual_method (c, desc_node, error);
}

void
muvex_jingle_content_parse_transport_info (MuvexJingleContent *c, MuvexNode *trans_node, GError **error)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  if (c->priv->transport == NULL)
    {
      _muvex_jingle_bad_request (error, "content has no transport");
      return;
    }
  muvex_jingle_transport_iface_parse_candidates (c->priv->transport, trans_node, error);
}

/* Sets up share channel @name; its component id, or 0. */
static guint
setup_share_channel (MuvexJingleContent *c, const gchar *name)
{
  MuvexJingleContentPrivate *priv = c->priv;
  if (priv->transport == NULL || !MUVEX_IS_JINGLE_TRANSPORT_GOOGLE (priv->transport))
    return 0;
  guint id = priv->last_share_channel_component_id + 1;
  if (!jingle_transport_google_set_component_name (MUVEX_JINGLE_TRANSPORT_GOOGLE (priv->transport), name, id))
    return 0;
  // The counter moves only after the transport took the name. If the last id is 2 and naming
  // component 3 fails, the counter stays at 2 and the next attempt tries 3 again.
  priv->last_share_channel_component_id = id;
  g_signal_emit (c, signals[NEW_SHARE_CHANNEL], 0, name, id);
  return id;
}

// A channel with a name takes precedence over a complete element in the same message. If neither
// is there, the message is ignored and no error is reported.
void
muvex_jingle_content_parse_info (MuvexJingleContent *c, MuvexNode *content_node, GError **)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  MuvexNode *channel = muvex_node_get_child (content_node, "channel");
  const gchar *name = channel != NULL ? muvex_node_get_attribute (channel, "name") : NULL;
  if (name != NULL)
    setup_share_channel (c, name);
  else if (muvex_node_get_child (content_node, "complete") != NULL)
    g_signal_emit (c, signals[COMPLETED], 0);
}

// Tells whether the content can be offered or accepted now. Our own content must still be EMPTY
// and a peer's must be NEW, so the answer turns FALSE once the state has moved on. RTP adds a
// condition: ours needs a local candidate, the peer's needs a transport that can accept. Other
// media types need only media_ready.
gboolean
muvex_jingle_content_is_ready (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), FALSE);
  g_return_val_if_fail (c->session != NULL, FALSE);
  MuvexJingleContentPrivate *priv = c->priv;
  if (priv->created_by_us)
    return priv->media_ready && priv->state == MUVEX_JINGLE_CONTENT_STATE_EMPTY
           && (!MUVEX_IS_JINGLE_MEDIA_RTP (c) || priv->have_local_candidates);
  return priv->media_ready && priv->state == MUVEX_JINGLE_CONTENT_STATE_NEW
         && (!MUVEX_IS_JINGLE_MEDIA_RTP (c)
             || (priv->transport != NULL && muvex_jingle_transport_iface_can_accept (priv->transport)));
}

// Called whenever something that readiness depends on may have changed. It does nothing until
// muvex_jingle_content_is_ready holds, so calling it too early or too often is harmless.
static void
try_send_or_ready (MuvexJingleContent *self)
{
  MuvexJingleContentPrivate *priv = self->priv;
  if (!muvex_jingle_content_is_ready (self))
    return;
  MuvexJingleState state = _muvex_jingle_session_get_state (self->session);
  // muvex_strdiff is true when the strings differ, so the negation selects "session" contents.
  // While the session is at or before INITIATED they only announce that they are ready, and their
  // state is left alone here. The test depends on the order of the session state enum.
  if (!muvex_strdiff (priv->disposition, "session") && state <= MUVEX_JINGLE_STATE_INITIATED)
    {
      g_signal_emit (self, signals[READY], 0);
      return;
    }
  // A content with another disposition cannot be added to a session that has not gone past
  // PENDING_CREATED, so it waits. Nothing is queued, so a later call has to try again.
  if (state <= MUVEX_JINGLE_STATE_PENDING_CREATED)
    return;

  MuvexNode *sess_node, *trans_node = NULL;
  MuvexStanza *msg = muvex_jingle_session_new_message (self->session,
      priv->created_by_us ? MUVEX_JINGLE_ACTION_CONTENT_ADD : MUVEX_JINGLE_ACTION_CONTENT_ACCEPT, &sess_node);
  muvex_jingle_content_produce_node (self, sess_node, TRUE, TRUE, &trans_node);
  // Puts candidates into the message itself, so this must happen after the transport node exists
  // and before the stanza is sent.
  muvex_jingle_content_inject_candidates (self, trans_node);
  muvex_jingle_session_send (self->session, msg);
  // Leaving EMPTY or NEW makes muvex_jingle_content_is_ready return FALSE, so later events cannot
  // send the same add or accept twice.
  priv->state = priv->created_by_us ? MUVEX_JINGLE_CONTENT_STATE_SENT : MUVEX_JINGLE_CONTENT_STATE_ACCEPTED;
  g_object_notify (G_OBJECT (self), "state");
  // Lets the transport send what the message above did not carry. FALSE means that a full resend
  // is not asked for.
  if (priv->transport != NULL)
    muvex_jingle_transport_iface_send_candidates (priv->transport, FALSE);
}

// Hands local candidates to the transport, which must already exist. An empty list returns early
// and so does not count as having candidates.
void
muvex_jingle_content_add_candidates (MuvexJingleContent *c, GList *li)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  MuvexJingleContentPrivate *priv = c->priv;
  if (li == NULL)
    return;
  g_return_if_fail (priv->transport != NULL);
  muvex_jingle_transport_iface_new_local_candidates (priv->transport, li);
  if (!priv->have_local_candidates)
    {
      priv->have_local_candidates = TRUE;
      // The first batch may have been the last thing an RTP offer was waiting for.
      try_send_or_ready (c);
    }
  // While the state is EMPTY the peer does not know this content, so the candidates stay with the
  // transport until the content has been signalled.
  if (priv->state != MUVEX_JINGLE_CONTENT_STATE_EMPTY)
    muvex_jingle_transport_iface_send_candidates (priv->transport, FALSE);
}

void
_muvex_jingle_content_set_media_ready (MuvexJingleContent *c)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  c->priv->media_ready = TRUE;
  try_send_or_ready (c);
}

// Stores the state on the transport, then checks readiness again, because a peer's RTP content is
// held back until the transport says it can accept.
void
muvex_jingle_content_set_transport_state (MuvexJingleContent *c, MuvexJingleTransportState state)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  g_return_if_fail (c->priv->transport != NULL);
  g_object_set (c->priv->transport, "state", guint (state), NULL);
  try_send_or_ready (c);
}

void
muvex_jingle_content_retransmit_candidates (MuvexJingleContent *c, gboolean all)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  if (c->priv->transport != NULL)
    muvex_jingle_transport_iface_send_candidates (c->priv->transport, all);
}

// Writes candidates into an existing node instead of sending a separate message. Without a
// transport the node is left untouched.
void
muvex_jingle_content_inject_candidates (MuvexJingleContent *c, MuvexNode *transport_node)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  if (c->priv->transport != NULL)
    muvex_jingle_transport_iface_inject_candidates (c->priv->transport, transport_node);
}

// NULL is also GLib's empty list, so the result alone does not tell "no candidates yet" from a
// failed precondition; the latter logs a critical.
GList *
muvex_jingle_content_get_remote_candidates (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), NULL);
  g_return_val_if_fail (c->session != NULL, NULL);
  g_return_val_if_fail (c->priv->transport != NULL, NULL);
  return muvex_jingle_transport_iface_get_remote_candidates (c->priv->transport);
}

GList *
muvex_jingle_content_get_local_candidates (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), NULL);
  g_return_val_if_fail (c->session != NULL, NULL);
  g_return_val_if_fail (c->priv->transport != NULL, NULL);
  return muvex_jingle_transport_iface_get_local_candidates (c->priv->transport);
}

gboolean
muvex_jingle_content_get_credentials (MuvexJingleContent *c, gchar **ufrag, gchar **pwd)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), FALSE);
  g_return_val_if_fail (c->session != NULL, FALSE);
  g_return_val_if_fail (c->priv->transport != NULL, FALSE);
  return jingle_transport_get_credentials (c->priv->transport, ufrag, pwd);
}

MuvexJingleTransportType
muvex_jingle_content_get_transport_type (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), MUVEX_JINGLE_TRANSPORT_UNKNOWN);
  g_return_val_if_fail (c->session != NULL, MUVEX_JINGLE_TRANSPORT_UNKNOWN);
  g_return_val_if_fail (c->priv->transport != NULL, MUVEX_JINGLE_TRANSPORT_UNKNOWN);
  return muvex_jingle_transport_iface_get_transport_type (c->priv->transport);
}

// Sends a changed description to the peer. Up to NEW the description has yet to go out with the
// add or accept, so there is nothing to update, and a dialect that lacks the action is skipped
// silently.
void
muvex_jingle_content_maybe_send_description (MuvexJingleContent *c)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  if (c->priv->state <= MUVEX_JINGLE_CONTENT_STATE_NEW
      || !muvex_jingle_session_defines_action (c->session, MUVEX_JINGLE_ACTION_DESCRIPTION_INFO))
    return;
  MuvexNode *sess_node;
  MuvexStanza *msg
      = muvex_jingle_session_new_message (c->session, MUVEX_JINGLE_ACTION_DESCRIPTION_INFO, &sess_node);
  muvex_jingle_content_produce_node (c, sess_node, TRUE, FALSE, NULL);
  muvex_jingle_session_send (c->session, msg);
}

// Changes the direction locally first, then tells the peer if the content is already signalled.
// Google dialects get no message, so the result is FALSE there even though the local senders value
// has changed. TRUE means that the change was applied or not needed, not that the peer agreed.
gboolean
muvex_jingle_content_change_direction (MuvexJingleContent *c, MuvexJingleContentSenders senders)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), FALSE);
  g_return_val_if_fail (c->session != NULL, FALSE);
  MuvexJingleContentPrivate *priv = c->priv;
  if (senders == priv->senders)
    return TRUE;
  priv->senders = senders;
  g_object_notify (G_OBJECT (c), "senders");
  if (MUVEX_JINGLE_DIALECT_IS_GOOGLE (dialect_of (c)))
    return FALSE;
  // Up to NEW no content-modify is needed, since the add or accept still to come will carry the
  // new senders value.
  if (priv->state > MUVEX_JINGLE_CONTENT_STATE_NEW)
    {
      MuvexNode *sess_node;
      MuvexStanza *msg
          = muvex_jingle_session_new_message (c->session, MUVEX_JINGLE_ACTION_CONTENT_MODIFY, &sess_node);
      muvex_jingle_content_produce_node (c, sess_node, FALSE, FALSE, NULL);
      muvex_jingle_session_send (c->session, msg);
    }
  return TRUE;
}

// Maps the initiator and responder roles to the local side. With senders INITIATOR the result is
// TRUE only if the local side started the session; with NONE it is FALSE.
gboolean
muvex_jingle_content_sending (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), FALSE);
  g_return_val_if_fail (c->session != NULL, FALSE);
  gboolean l = _muvex_jingle_session_is_local_initiator (c->session);
  switch (c->priv->senders)
    {
    case MUVEX_JINGLE_CONTENT_SENDERS_BOTH:
      return TRUE;
    case MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR:
      return l;
    case MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER:
      return !l;
    default:
      return FALSE;
    }
}

// Mirror image of muvex_jingle_content_sending: with senders INITIATOR the local side receives
// only if the peer started the session.
gboolean
muvex_jingle_content_receiving (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), FALSE);
  g_return_val_if_fail (c->session != NULL, FALSE);
  gboolean l = _muvex_jingle_session_is_local_initiator (c->session);
  switch (c->priv->senders)
    {
    case MUVEX_JINGLE_CONTENT_SENDERS_BOTH:
      return TRUE;
    case MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR:
      return !l;
    case MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER:
      return l;
    default:
      return FALSE;
    }
}

// Turns the local sending direction on or off and leaves the other direction as it is. If nothing
// would be left flowing, the content is removed instead, since NONE cannot be written to the wire.
void
muvex_jingle_content_set_sending (MuvexJingleContent *c, gboolean send)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  // The negations reduce both values to 0 or 1, so any non-zero gboolean compares equal to TRUE.
  if (!send == !muvex_jingle_content_sending (c))
    return;
  gboolean l = _muvex_jingle_session_is_local_initiator (c->session);
  MuvexJingleContentSenders senders = c->priv->senders;
  if (send)
    {
      // We are not sending yet, so a value other than NONE means that the peer is, and adding our
      // side gives BOTH.
      if (senders != MUVEX_JINGLE_CONTENT_SENDERS_NONE)
        senders = MUVEX_JINGLE_CONTENT_SENDERS_BOTH;
      else
        senders = l ? MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR : MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER;
    }
  else
    {
      // We are sending and the value is not BOTH, so we are the only sender and stopping would
      // leave the stream empty.
      if (senders != MUVEX_JINGLE_CONTENT_SENDERS_BOTH)
        {
          muvex_jingle_content_remove (c, TRUE);
          return;
        }
      // Only the peer keeps sending. If we are the initiator, BOTH becomes RESPONDER.
      senders = l ? MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER : MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR;
    }
  muvex_jingle_content_change_direction (c, senders);
}

// Counterpart of muvex_jingle_content_set_sending for the peer's direction, with the roles
// swapped. As initiator, ceasing to receive turns BOTH into INITIATOR, while ceasing to receive
// when only the responder sends removes the content.
void
muvex_jingle_content_request_receiving (MuvexJingleContent *c, gboolean receive)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  if (!receive == !muvex_jingle_content_receiving (c))
    return;
  gboolean l = _muvex_jingle_session_is_local_initiator (c->session);
  MuvexJingleContentSenders senders = c->priv->senders;
  if (receive)
    {
      if (senders != MUVEX_JINGLE_CONTENT_SENDERS_NONE)
        senders = MUVEX_JINGLE_CONTENT_SENDERS_BOTH;
      else
        senders = l ? MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER : MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR;
    }
  else
    {
      if (senders != MUVEX_JINGLE_CONTENT_SENDERS_BOTH)
        {
          muvex_jingle_content_remove (c, TRUE);
          return;
        }
      senders = l ? MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR : MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER;
    }
  muvex_jingle_content_change_direction (c, senders);
}

// Runs when the peer has answered the removal or the request has failed. Either way the content is
// gone locally, so the error is not collected and "removed" is emitted.
static void
remove_reply_cb (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJingleContent *c = MUVEX_JINGLE_CONTENT (user_data);
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, NULL);
  g_clear_object (&reply);
  g_warn_if_fail (c->priv->state == MUVEX_JINGLE_CONTENT_STATE_REMOVING);
  g_signal_emit (c, signals[REMOVED], 0);
  // Balances the reference taken when the request was sent. It comes last because the emission
  // above still needs the content.
  g_object_unref (c);
}

// Common end of remove and reject. If the peer knows the content and has to be told, a request is
// sent and "removed" waits for the reply; otherwise "removed" is emitted at once.
static void
do_remove (MuvexJingleContent *c, gboolean signal_peer, MuvexJingleReason reason)
{
  MuvexJingleContentPrivate *priv = c->priv;
  if (signal_peer && priv->state != MUVEX_JINGLE_CONTENT_STATE_EMPTY)
    {
      // A removal is already waiting for its reply, and that reply will emit the signal.
      if (priv->state == MUVEX_JINGLE_CONTENT_STATE_REMOVING)
        return;
      priv->state = MUVEX_JINGLE_CONTENT_STATE_REMOVING;
      g_object_notify (G_OBJECT (c), "state");
      MuvexNode *sess_node;
      MuvexStanza *msg = muvex_jingle_session_new_message (c->session,
          reason != MUVEX_JINGLE_REASON_UNKNOWN ? MUVEX_JINGLE_ACTION_CONTENT_REJECT
                                                : MUVEX_JINGLE_ACTION_CONTENT_REMOVE,
          &sess_node);
      if (reason != MUVEX_JINGLE_REASON_UNKNOWN)
        muvex_node_add_child (
            muvex_node_add_child (sess_node, "reason"), muvex_jingle_session_get_reason_name (reason));
      muvex_jingle_content_produce_node (c, sess_node, FALSE, FALSE, NULL);
      // Sent through the porter directly so that the reply can be tracked. The extra reference
      // keeps the content alive until remove_reply_cb runs, even if its owner lets go in the
      // meantime.
      muvex_porter_send_iq_async (
          muvex_jingle_session_get_porter (c->session), msg, NULL, remove_reply_cb, g_object_ref (c));
      g_object_unref (msg);
      return;
    }
  g_signal_emit (c, signals[REMOVED], 0);
}

// Pass FALSE for signal_peer when the peer need not be told; "removed" is then emitted before this
// returns.
void
muvex_jingle_content_remove (MuvexJingleContent *c, gboolean signal_peer)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  do_remove (c, signal_peer, MUVEX_JINGLE_REASON_UNKNOWN);
}

void
muvex_jingle_content_reject (MuvexJingleContent *c, MuvexJingleReason reason)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  do_remove (c, TRUE, reason);
}

// Announces a named channel to the peer, then sets it up locally and returns its component id, or
// 0 if the transport cannot take it.
guint
muvex_jingle_content_create_share_channel (MuvexJingleContent *c, const gchar *name)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), 0);
  g_return_val_if_fail (c->session != NULL, 0);
  g_return_val_if_fail (name != NULL, 0);
  MuvexNode *sess_node;
  MuvexStanza *msg = muvex_jingle_session_new_message (c->session, MUVEX_JINGLE_ACTION_INFO, &sess_node);
  muvex_node_set_attribute (
      muvex_node_add_child_ns (sess_node, "channel", c->priv->content_ns), "name", name);
  muvex_jingle_session_send (c->session, msg);
  // Done after the message is sent, because this emits "new-share-channel" and anything its
  // handlers send should follow the announcement.
  return setup_share_channel (c, name);
}

void
muvex_jingle_content_send_complete (MuvexJingleContent *c)
{
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  g_return_if_fail (c->session != NULL);
  MuvexNode *sess_node;
  MuvexStanza *msg = muvex_jingle_session_new_message (c->session, MUVEX_JINGLE_ACTION_INFO, &sess_node);
  muvex_node_add_child_ns (sess_node, "complete", c->priv->content_ns);
  muvex_jingle_session_send (c->session, msg);
}

gboolean
muvex_jingle_content_is_created_by_us (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), FALSE);
  g_return_val_if_fail (c->session != NULL, FALSE);
  return c->priv->created_by_us;
}

// The creator is the initiator when both flags agree: we started the session and made the content,
// or the peer did both. If we started it but the peer added the content, the flags differ and the
// creator is the responder.
gboolean
muvex_jingle_content_creator_is_initiator (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), FALSE);
  g_return_val_if_fail (c->session != NULL, FALSE);
  return !_muvex_jingle_session_is_local_initiator (c->session) == !c->priv->created_by_us;
}

// The string belongs to the content and is freed in dispose, so callers that keep it longer need
// their own copy.
const gchar *
muvex_jingle_content_get_name (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), NULL);
  g_return_val_if_fail (c->session != NULL, NULL);
  return c->priv->name;
}

// Also owned by the content, and setting the "content-ns" property frees it, so the pointer should
// not be held across such a change.
const gchar *
muvex_jingle_content_get_ns (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), NULL);
  g_return_val_if_fail (c->session != NULL, NULL);
  return c->priv->content_ns;
}

const gchar *
muvex_jingle_content_get_transport_ns (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), NULL);
  g_return_val_if_fail (c->session != NULL, NULL);
  return c->priv->transport_ns;
}

const gchar *
muvex_jingle_content_get_disposition (MuvexJingleContent *c)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_CONTENT (c), NULL);
  g_return_val_if_fail (c->session != NULL, NULL);
  return c->priv->disposition;
}
