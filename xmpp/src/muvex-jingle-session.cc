// MuvexJingleSession: one Jingle call, its state machine, its contents and
// its stanzas in the two Google and the two XEP dialects.
#include "muvex-jingle-internal.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"
#include "muvex-signals-marshal.h"

#include <cstring>

// Drives a single call by passing stanzas through checks and handlers and by moving a state value
// that can only grow. muvex_jingle_session_detect works out the action and dialect of a stanza,
// and muvex_jingle_session_parse then tests the action against the session's dialect and state
// before one handler updates contents, flags or state. Outgoing work starts from the local add,
// accept, remove and terminate calls; the initiate or accept message waits until the local side
// has agreed and its contents are ready. Contents live in two hash tables split by creator, and
// Google dialects file everything under the initiator. Signals tell the application about new
// contents, remote changes and the end of the call.
struct _MuvexJingleSessionPrivate {
  // Borrowed: stored without taking a reference and left alone by dispose, so the factory has to
  // outlive the lookups made through it here.
  MuvexJingleFactory *jingle_factory;
  MuvexPorter *porter;
  MuvexContact *peer_contact;
  // Borrowed from peer_contact, and NULL when that contact is not a resource contact. It must not
  // be freed, and dispose clears it together with the contact.
  const gchar *peer_resource;
  // Owned copy made in constructed. NULL means that a required property was missing or that the
  // session has been disposed; the guards in the public functions below look for exactly that.
  gchar *peer_jid;
  // An alias, not a copy: it points at the porter's full JID for a local initiator and at peer_jid
  // otherwise, so it is valid only as long as its source.
  const gchar *initiator;
  gboolean local_initiator;
  // Maps content name to an owned content. Names are scoped by creator, so the same name may stand
  // in this table and in responder_contents at once.
  GHashTable *initiator_contents;
  GHashTable *responder_contents;
  // Can change during a call: on_transport_info lowers GTALK_P2P to GTALK_LEGACY when the peer
  // shows that it speaks the older form.
  MuvexJingleDialect dialect;
  // Compared with < and > throughout and used as a row index into allowed_actions, so the numeric
  // order of the enumerators matters.
  MuvexJingleState state;
  gchar *sid;
  // Set by muvex_jingle_session_accept. For a local initiator it is the permission to send the
  // initiate; for a responder it is the decision to answer.
  gboolean locally_accepted;
  // Becomes the first argument of the terminated signal. It stays FALSE when the peer ends the
  // call and also when an error reply to our own request ends it.
  gboolean locally_terminated;
  gboolean local_hold;
  // This flag and remote_ringing change without a property notification; the remote-state-changed
  // signal is what announces them.
  gboolean remote_hold;
  gboolean remote_ringing;
  gboolean dispose_has_run;
};

// Private data starts zeroed, so a new session has state value 0, which is the index of the
// PENDING_CREATED row in allowed_actions.
G_DEFINE_TYPE_WITH_PRIVATE (MuvexJingleSession, muvex_jingle_session, G_TYPE_OBJECT)

enum {
  // Numbering starts at 1 because GObject reserves property id 0.
  PROP_JINGLE_FACTORY = 1,
  PROP_PORTER,
  PROP_SESSION_ID,
  PROP_PEER_CONTACT,
  PROP_LOCAL_INITIATOR,
  PROP_STATE,
  PROP_DIALECT,
  PROP_LOCAL_HOLD,
  PROP_REMOTE_HOLD,
  PROP_REMOTE_RINGING,
};

enum {
  NEW_CONTENT,
  TERMINATED,
  REMOTE_STATE_CHANGED,
  CONTENT_REJECTED,
  QUERY_CAP,
  ABOUT_TO_INITIATE,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

// Quirks are queried through the same signal as real capabilities. The leading BEL character is
// not legal in XML 1.0, so a quirk name cannot collide with a feature string received from a peer.
#define WEBMAIL_QUIRK "\agoogle-webmail-client"
#define OMITS_CREATORS_QUIRK "\aomits-content-creators"

/* Actions: wire names and the dialects that define them. */

static const struct {
  // An action without a row is reported as undefined by dialect_defines and refused by parse. A
  // new action therefore needs a row here, a case in handler_for and an entry in each state of
  // allowed_actions that should admit it.
  MuvexJingleAction action;
  const gchar *name;
  guint dialects; /* bit n: dialect n */
} action_table[] = {
  { MUVEX_JINGLE_ACTION_CONTENT_ACCEPT, "content-accept", 0x18 },
  { MUVEX_JINGLE_ACTION_CONTENT_ADD, "content-add", 0x18 },
  { MUVEX_JINGLE_ACTION_CONTENT_MODIFY, "content-modify", 0x18 },
  { MUVEX_JINGLE_ACTION_CONTENT_REMOVE, "content-remove", 0x18 },
  { MUVEX_JINGLE_ACTION_CONTENT_REPLACE, "content-replace", 0x18 },
  { MUVEX_JINGLE_ACTION_CONTENT_REJECT, "content-reject", 0x18 },
  { MUVEX_JINGLE_ACTION_SESSION_ACCEPT, "session-accept", 0x1e },
  { MUVEX_JINGLE_ACTION_SESSION_INFO, "session-info", 0x10 },
  { MUVEX_JINGLE_ACTION_SESSION_INITIATE, "session-initiate", 0x1e },
  { MUVEX_JINGLE_ACTION_SESSION_TERMINATE, "session-terminate", 0x1e },
  { MUVEX_JINGLE_ACTION_TRANSPORT_INFO, "transport-info", 0x1e },
  { MUVEX_JINGLE_ACTION_TRANSPORT_ACCEPT, "transport-accept", 0x1c },
  { MUVEX_JINGLE_ACTION_DESCRIPTION_INFO, "description-info", 0x10 },
  { MUVEX_JINGLE_ACTION_INFO, "info", 0x1e },
};

// Accepts the short Google names and the long table names alike, whatever the dialect of the
// stanza. Whether the dialect really defines the action is tested later, in
// muvex_jingle_session_parse.
static MuvexJingleAction
parse_action (const gchar *txt)
{
  if (txt == NULL)
    return MUVEX_JINGLE_ACTION_UNKNOWN;
  if (!strcmp (txt, "accept"))
    return MUVEX_JINGLE_ACTION_SESSION_ACCEPT;
  if (!strcmp (txt, "initiate"))
    return MUVEX_JINGLE_ACTION_SESSION_INITIATE;
  // Two wire names fold into one action, so a refused call and a finished one take the same path
  // from here on.
  if (!strcmp (txt, "terminate") || !strcmp (txt, "reject"))
    return MUVEX_JINGLE_ACTION_SESSION_TERMINATE;
  if (!strcmp (txt, "candidates"))
    return MUVEX_JINGLE_ACTION_TRANSPORT_INFO;
  for (const auto &row : action_table)
    if (!strcmp (txt, row.name))
      return row.action;
  return MUVEX_JINGLE_ACTION_UNKNOWN;
}

// The reverse of parse_action, but dependent on the dialect: SESSION_ACCEPT gives "accept" in
// Google mode and "session-accept" otherwise. Returns a static string that the caller must not
// free.
static const gchar *
produce_action (MuvexJingleAction action, MuvexJingleDialect dialect)
{
  g_return_val_if_fail (action != MUVEX_JINGLE_ACTION_UNKNOWN, NULL);
  gboolean gmode = MUVEX_JINGLE_DIALECT_IS_GOOGLE (dialect);
  switch (action)
    {
    case MUVEX_JINGLE_ACTION_SESSION_ACCEPT:
      return gmode ? "accept" : "session-accept";
    case MUVEX_JINGLE_ACTION_SESSION_INITIATE:
      return gmode ? "initiate" : "session-initiate";
    case MUVEX_JINGLE_ACTION_SESSION_TERMINATE:
      return gmode ? "terminate" : "session-terminate";
    case MUVEX_JINGLE_ACTION_TRANSPORT_INFO:
      // This one differs between the two Google dialects as well: the legacy one says
      // "candidates", while the P2P one shares "transport-info" with the XEP dialects.
      return dialect == MUVEX_JINGLE_DIALECT_GTALK_LEGACY ? "candidates" : "transport-info";
    default:
      break;
    }
  // Names that are the same in every dialect come straight from the table. An action without a row
  // falls through to NULL.
  for (const auto &row : action_table)
    if (row.action == action)
      return row.name;
  return NULL;
}

// Tests one bit of the row's mask. For example 0x18 is binary 11000, so dialects 3 and 4 define
// content-add, while for dialect 2 the test is 0x18 & 0x04, which is 0, and gives FALSE.
static gboolean
dialect_defines (MuvexJingleDialect dialect, MuvexJingleAction action)
{
  for (const auto &row : action_table)
    if (row.action == action)
      return (row.dialects & (1u << dialect)) != 0;
  return FALSE;
}

/* Allowed actions per state. */
static const MuvexJingleAction allowed_actions[6][12] = {
  /* PENDING_CREATED */
  { MUVEX_JINGLE_ACTION_SESSION_INITIATE, MUVEX_JINGLE_ACTION_UNKNOWN },
  /* INITIATE_SENT */
  { MUVEX_JINGLE_ACTION_SESSION_TERMINATE, MUVEX_JINGLE_ACTION_SESSION_ACCEPT,
      MUVEX_JINGLE_ACTION_TRANSPORT_ACCEPT, MUVEX_JINGLE_ACTION_DESCRIPTION_INFO,
      MUVEX_JINGLE_ACTION_SESSION_INFO, MUVEX_JINGLE_ACTION_TRANSPORT_INFO, MUVEX_JINGLE_ACTION_INFO,
      MUVEX_JINGLE_ACTION_UNKNOWN },
  /* INITIATED */
  { MUVEX_JINGLE_ACTION_SESSION_ACCEPT, MUVEX_JINGLE_ACTION_SESSION_TERMINATE,
      MUVEX_JINGLE_ACTION_TRANSPORT_INFO, MUVEX_JINGLE_ACTION_CONTENT_REJECT,
      MUVEX_JINGLE_ACTION_CONTENT_MODIFY, MUVEX_JINGLE_ACTION_CONTENT_ACCEPT,
      MUVEX_JINGLE_ACTION_CONTENT_REMOVE, MUVEX_JINGLE_ACTION_DESCRIPTION_INFO,
      MUVEX_JINGLE_ACTION_TRANSPORT_ACCEPT, MUVEX_JINGLE_ACTION_SESSION_INFO, MUVEX_JINGLE_ACTION_INFO,
      MUVEX_JINGLE_ACTION_UNKNOWN },
  /* ACCEPT_SENT */
  { MUVEX_JINGLE_ACTION_TRANSPORT_INFO, MUVEX_JINGLE_ACTION_DESCRIPTION_INFO,
      MUVEX_JINGLE_ACTION_SESSION_TERMINATE, MUVEX_JINGLE_ACTION_SESSION_INFO, MUVEX_JINGLE_ACTION_INFO,
      MUVEX_JINGLE_ACTION_UNKNOWN },
  /* ACTIVE */
  { MUVEX_JINGLE_ACTION_CONTENT_MODIFY, MUVEX_JINGLE_ACTION_CONTENT_ADD, MUVEX_JINGLE_ACTION_CONTENT_REMOVE,
      MUVEX_JINGLE_ACTION_CONTENT_REPLACE, MUVEX_JINGLE_ACTION_CONTENT_ACCEPT,
      MUVEX_JINGLE_ACTION_CONTENT_REJECT, MUVEX_JINGLE_ACTION_SESSION_INFO,
      MUVEX_JINGLE_ACTION_TRANSPORT_INFO, MUVEX_JINGLE_ACTION_DESCRIPTION_INFO, MUVEX_JINGLE_ACTION_INFO,
      MUVEX_JINGLE_ACTION_SESSION_TERMINATE, MUVEX_JINGLE_ACTION_UNKNOWN },
  /* ENDED */
  { MUVEX_JINGLE_ACTION_UNKNOWN },
};

// Looks the action up in the row for the state. Parse uses it for incoming actions; the local
// functions make their own state tests.
static gboolean
action_is_allowed (MuvexJingleState state, MuvexJingleAction action)
{
  // The cast turns a negative value into a large one, so a single comparison keeps the index
  // inside the six rows.
  if (guint (state) > MUVEX_JINGLE_STATE_ENDED)
    return FALSE;
  // Each row ends with UNKNOWN, which stops the scan. The INITIATED and ACTIVE rows fill all 12
  // slots (11 actions and the terminator), so one more action there needs a wider array.
  for (const MuvexJingleAction *a = allowed_actions[state]; *a != MUVEX_JINGLE_ACTION_UNKNOWN; a++)
    if (*a == action)
      return TRUE;
  return FALSE;
}

/* The session element of @dialect in @top, or NULL. */
static MuvexNode *
session_node (MuvexNode *top, MuvexJingleDialect dialect)
{
  switch (dialect)
    {
    case MUVEX_JINGLE_DIALECT_STANDARD:
      return muvex_node_get_child_ns (top, "jingle", MUVEX_NS_JINGLE);
    case MUVEX_JINGLE_DIALECT_DRAFT:
      return muvex_node_get_child_ns (top, "jingle", MUVEX_NS_JINGLE_DRAFT);
    // Both Google dialects use the same element and namespace. This lookup cannot tell them apart,
    // so muvex_jingle_session_detect goes on to inspect the children.
    case MUVEX_JINGLE_DIALECT_GTALK_LEGACY:
    case MUVEX_JINGLE_DIALECT_GTALK_P2P:
      return muvex_node_get_child_ns (top, "session", MUVEX_NS_GOOGLE_SESSION);
    default:
      return NULL;
    }
}

// Classifies a stanza without needing a session. The returned session id belongs to the stanza. A
// NULL result can come before the out parameters are written, so callers have to test the result
// before reading action or dialect.
const gchar *
muvex_jingle_session_detect (MuvexStanza *stanza, MuvexJingleAction *action, MuvexJingleDialect *dialect)
{
  g_return_val_if_fail (MUVEX_IS_STANZA (stanza), NULL);
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (stanza, NULL, &sub_type);
  // Session requests are sets with both addresses present; results, errors and stanzas lacking
  // either address are turned away here.
  if (sub_type != MUVEX_STANZA_SUB_TYPE_SET || muvex_stanza_get_from (stanza) == NULL
      || muvex_stanza_get_to (stanza) == NULL)
    return NULL;

  MuvexNode *top = muvex_stanza_get_top_node (stanza);
  MuvexJingleDialect d;
  MuvexNode *node;
  gboolean google = FALSE;
  // The order is a priority: a stanza that carries more than one kind of session element is read
  // as the newest dialect found.
  if ((node = session_node (top, MUVEX_JINGLE_DIALECT_STANDARD)) != NULL)
    d = MUVEX_JINGLE_DIALECT_STANDARD;
  else if ((node = session_node (top, MUVEX_JINGLE_DIALECT_DRAFT)) != NULL)
    d = MUVEX_JINGLE_DIALECT_DRAFT;
  else if ((node = session_node (top, MUVEX_JINGLE_DIALECT_GTALK_P2P)) != NULL)
    {
      google = TRUE;
      // A Google session counts as P2P only when it has a P2P transport child and no video
      // description. A stanza with both still comes out as GTALK_LEGACY.
      if (muvex_node_get_child_ns (node, "description", MUVEX_NS_GOOGLE_SESSION_VIDEO) != NULL
          || muvex_node_get_child_ns (node, "transport", MUVEX_NS_GOOGLE_TRANSPORT_P2P) == NULL)
        d = MUVEX_JINGLE_DIALECT_GTALK_LEGACY;
      else
        d = MUVEX_JINGLE_DIALECT_GTALK_P2P;
    }
  else
    return NULL;

  // The out parameters are filled before the id is fetched, so they may be set even when the id
  // attribute is absent and the result is NULL.
  if (action != NULL)
    *action = parse_action (muvex_node_get_attribute (node, google ? "type" : "action"));
  if (dialect != NULL)
    *dialect = d;
  return muvex_node_get_attribute (node, google ? "id" : "sid");
}

/* Object. */

static void
muvex_jingle_session_init (MuvexJingleSession *self)
{
  MuvexJingleSessionPrivate *priv
      = static_cast<MuvexJingleSessionPrivate *> (muvex_jingle_session_get_instance_private (self));
  self->priv = priv;
  // The tables own both sides: names are freed and contents are unreferenced on removal, which is
  // why create_content inserts a duplicated name and hands over its own reference.
  priv->initiator_contents = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  priv->responder_contents = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  priv->local_initiator = TRUE;
}

static void content_ready_cb (MuvexJingleContent *c, gpointer user_data);
static void content_removed_cb (MuvexJingleContent *c, gpointer user_data);

// The content signals carry the session as plain user data, without a reference. A content that
// someone else keeps alive would call into a dead session if the handlers stayed connected.
static void
disconnect_contents (GHashTable *table, MuvexJingleSession *sess)
{
  GHashTableIter it;
  gpointer value;
  g_hash_table_iter_init (&it, table);
  while (g_hash_table_iter_next (&it, NULL, &value))
    {
      g_signal_handlers_disconnect_by_func (value, (gpointer) content_ready_cb, sess);
      g_signal_handlers_disconnect_by_func (value, (gpointer) content_removed_cb, sess);
    }
}

// Releases what the session owns. GObject may run dispose more than once, hence the
// dispose_has_run flag around everything except the chain-up.
static void
muvex_jingle_session_dispose (GObject *object)
{
  MuvexJingleSession *sess = MUVEX_JINGLE_SESSION (object);
  MuvexJingleSessionPrivate *priv = sess->priv;
  if (!priv->dispose_has_run)
    {
      priv->dispose_has_run = TRUE;
      // A session in progress must be ended first, through muvex_jingle_session_terminate or by
      // the peer. Dropping the last reference in any other state aborts the program, because the
      // peer would still believe in the call.
      g_assert (priv->state == MUVEX_JINGLE_STATE_PENDING_CREATED || priv->state == MUVEX_JINGLE_STATE_ENDED);
      // Handlers go before the tables do, so that contents released by the unref cannot reach
      // content_removed_cb and a half-cleared session.
      disconnect_contents (priv->initiator_contents, sess);
      disconnect_contents (priv->responder_contents, sess);
      g_clear_pointer (&priv->initiator_contents, g_hash_table_unref);
      g_clear_pointer (&priv->responder_contents, g_hash_table_unref);
      g_clear_object (&priv->peer_contact);
      g_clear_object (&priv->porter);
      g_clear_pointer (&priv->sid, g_free);
      g_clear_pointer (&priv->peer_jid, g_free);
      // Both pointers are borrowed from objects or strings released just above and would dangle if
      // left.
      priv->peer_resource = NULL;
      priv->initiator = NULL;
    }
  G_OBJECT_CLASS (muvex_jingle_session_parent_class)->dispose (object);
}

static void send_session_info (MuvexJingleSession *sess, const gchar *what);

static void
muvex_jingle_session_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexJingleSessionPrivate *priv = MUVEX_JINGLE_SESSION (object)->priv;
  switch (property_id)
    {
    case PROP_JINGLE_FACTORY:
      g_value_set_object (value, priv->jingle_factory);
      break;
    case PROP_PORTER:
      g_value_set_object (value, priv->porter);
      break;
    case PROP_SESSION_ID:
      g_value_set_string (value, priv->sid);
      break;
    case PROP_PEER_CONTACT:
      g_value_set_object (value, priv->peer_contact);
      break;
    case PROP_LOCAL_INITIATOR:
      g_value_set_boolean (value, priv->local_initiator);
      break;
    case PROP_STATE:
      g_value_set_uint (value, priv->state);
      break;
    case PROP_DIALECT:
      g_value_set_uint (value, priv->dialect);
      break;
    case PROP_LOCAL_HOLD:
      g_value_set_boolean (value, priv->local_hold);
      break;
    case PROP_REMOTE_HOLD:
      g_value_set_boolean (value, priv->remote_hold);
      break;
    case PROP_REMOTE_RINGING:
      g_value_set_boolean (value, priv->remote_ringing);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

static void
muvex_jingle_session_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexJingleSession *sess = MUVEX_JINGLE_SESSION (object);
  MuvexJingleSessionPrivate *priv = sess->priv;
  switch (property_id)
    {
    case PROP_JINGLE_FACTORY:
      priv->jingle_factory = MUVEX_JINGLE_FACTORY (g_value_get_object (value));
      break;
    case PROP_PORTER:
      priv->porter = MUVEX_PORTER (g_value_dup_object (value));
      break;
    case PROP_SESSION_ID:
      g_free (priv->sid);
      priv->sid = g_value_dup_string (value);
      break;
    case PROP_PEER_CONTACT:
      priv->peer_contact = MUVEX_CONTACT (g_value_dup_object (value));
      break;
    case PROP_LOCAL_INITIATOR:
      priv->local_initiator = g_value_get_boolean (value);
      break;
    case PROP_STATE:
      /* Only moved by the state machine. */
      g_warning ("the state of a Jingle session cannot be set");
      break;
    case PROP_DIALECT:
      priv->dialect = MuvexJingleDialect (g_value_get_uint (value));
      break;
      case PROP_LOCAL_HOLD: {
        gboolean held = g_value_get_boolean (value);
        // Negating both sides compares truth values, so any non-zero value counts as held. Setting
        // the hold it already has sends nothing to the peer.
        if (!held == !priv->local_hold)
          break;
        priv->local_hold = held;
        // Outside INITIATED to ACTIVE the value is just remembered. A hold set earlier, for
        // instance through muvex_jingle_session_new, is announced by set_state once the session
        // reaches INITIATED.
        if (priv->state >= MUVEX_JINGLE_STATE_INITIATED && priv->state <= MUVEX_JINGLE_STATE_ACTIVE)
          send_session_info (sess, held ? "hold" : "unhold");
      }
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

// Derives the cached addresses once the construct-only properties are in place.
static void
muvex_jingle_session_constructed (GObject *object)
{
  G_OBJECT_CLASS (muvex_jingle_session_parent_class)->constructed (object);
  MuvexJingleSessionPrivate *priv = MUVEX_JINGLE_SESSION (object)->priv;
  // With a property missing, construction stops here and peer_jid stays NULL. The object still
  // exists, but the functions that guard on peer_jid refuse to work with it.
  if (!_muvex_require_property (object, priv->jingle_factory, "jingle-factory")
      || !_muvex_require_property (object, priv->porter, "porter")
      || !_muvex_require_property (object, priv->peer_contact, "peer-contact")
      || !_muvex_require_property (object, priv->sid, "session-id"))
    return;
  priv->peer_jid = muvex_contact_dup_jid (priv->peer_contact);
  // peer_jid has to be filled first, because a remote initiator is recorded by pointing at that
  // very string.
  priv->initiator = priv->local_initiator ? muvex_porter_get_full_jid (priv->porter) : priv->peer_jid;
  if (MUVEX_IS_RESOURCE_CONTACT (priv->peer_contact))
    priv->peer_resource = muvex_resource_contact_get_resource (MUVEX_RESOURCE_CONTACT (priv->peer_contact));
}

static void
muvex_jingle_session_class_init (MuvexJingleSessionClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = muvex_jingle_session_get_property;
  object_class->set_property = muvex_jingle_session_set_property;
  object_class->constructed = muvex_jingle_session_constructed;
  object_class->dispose = muvex_jingle_session_dispose;

  GParamFlags rw = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  // Construct-only properties are set before constructed runs, which is what lets it check them
  // and derive peer_jid and initiator.
  GParamFlags co = GParamFlags (rw | G_PARAM_CONSTRUCT_ONLY);
  GParamFlags ro = GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_JINGLE_FACTORY,
      g_param_spec_object ("jingle-factory", "MuvexJingleFactory object",
          "The Jingle factory which created this session", MUVEX_TYPE_JINGLE_FACTORY, co));
  g_object_class_install_property (object_class, PROP_PORTER,
      g_param_spec_object (
          "porter", "MuvexPorter", "The MuvexPorter for the current connection", MUVEX_TYPE_PORTER, co));
  g_object_class_install_property (object_class, PROP_SESSION_ID,
      g_param_spec_string ("session-id", "Session ID",
          "A unique session identifier used throughout all communication.", NULL, co));
  g_object_class_install_property (object_class, PROP_PEER_CONTACT,
      g_param_spec_object ("peer-contact", "Session peer",
          "The MuvexContact representing the other party in the session.", MUVEX_TYPE_CONTACT, co));
  g_object_class_install_property (object_class, PROP_LOCAL_INITIATOR,
      g_param_spec_boolean (
          "local-initiator", "Session initiator", "Specifies if local end initiated the session.", TRUE, co));
  g_object_class_install_property (object_class, PROP_STATE,
      g_param_spec_uint (
          "state", "Session state", "The current state that the session is in.", 0, G_MAXUINT, 0, rw));
  g_object_class_install_property (object_class, PROP_DIALECT,
      g_param_spec_uint (
          "dialect", "Jingle dialect", "Jingle dialect used for this session.", 0, G_MAXUINT, 0, rw));
  g_object_class_install_property (object_class, PROP_LOCAL_HOLD,
      g_param_spec_boolean ("local-hold", "Local hold", "TRUE if we've placed the peer on hold", FALSE, rw));
  g_object_class_install_property (object_class, PROP_REMOTE_HOLD,
      g_param_spec_boolean (
          "remote-hold", "Remote hold", "TRUE if the peer has placed us on hold", FALSE, ro));
  g_object_class_install_property (object_class, PROP_REMOTE_RINGING,
      g_param_spec_boolean (
          "remote-ringing", "Remote ringing", "TRUE if the peer's client is ringing", FALSE, ro));

  GType type = G_TYPE_FROM_CLASS (klass);
  signals[NEW_CONTENT] = g_signal_new ("new-content", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, G_TYPE_OBJECT);
  // The arguments are whether the local side ended the call, the reason as an unsigned integer,
  // and the text, which may be NULL.
  signals[TERMINATED] = g_signal_new ("terminated", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__BOOLEAN_UINT_STRING, G_TYPE_NONE, 3, G_TYPE_BOOLEAN, G_TYPE_UINT,
      G_TYPE_STRING);
  signals[REMOTE_STATE_CHANGED] = g_signal_new ("remote-state-changed", type, G_SIGNAL_RUN_LAST, 0, NULL,
      NULL, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  signals[CONTENT_REJECTED] = g_signal_new ("content-rejected", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_UINT_STRING, G_TYPE_NONE, 3, G_TYPE_OBJECT, G_TYPE_UINT,
      G_TYPE_STRING);
  // With the first-wins accumulator the first handler's answer is final, even when it is FALSE,
  // and later handlers are not run.
  signals[QUERY_CAP] = g_signal_new ("query-cap", type, G_SIGNAL_RUN_LAST, 0, g_signal_accumulator_first_wins,
      NULL, _muvex_signals_marshal_BOOLEAN__OBJECT_STRING, G_TYPE_BOOLEAN, 2, MUVEX_TYPE_CONTACT,
      G_TYPE_STRING);
  signals[ABOUT_TO_INITIATE] = g_signal_new ("about-to-initiate", type, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
}

// The caller owns the returned reference. The local hold is passed as an ordinary property and
// sends nothing at this point, as the state is still PENDING_CREATED.
MuvexJingleSession *
muvex_jingle_session_new (MuvexJingleFactory *factory, MuvexPorter *porter, const gchar *session_id,
    gboolean local_initiator, MuvexContact *peer, MuvexJingleDialect dialect, gboolean local_hold)
{
  return MUVEX_JINGLE_SESSION (g_object_new (MUVEX_TYPE_JINGLE_SESSION, "jingle-factory", factory, "porter",
      porter, "session-id", session_id, "local-initiator", local_initiator, "peer-contact", peer, "dialect",
      guint (dialect), "local-hold", local_hold, NULL));
}

MuvexJingleState
_muvex_jingle_session_get_state (MuvexJingleSession *sess)
{
  return sess->priv->state;
}

gboolean
_muvex_jingle_session_is_local_initiator (MuvexJingleSession *sess)
{
  return sess->priv->local_initiator;
}

/* Messages. */

MuvexStanza *
muvex_jingle_session_new_message (MuvexJingleSession *sess, MuvexJingleAction action, MuvexNode **sess_node)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (sess), NULL);
  g_return_val_if_fail (sess->priv->peer_jid != NULL, NULL);
  MuvexJingleSessionPrivate *priv = sess->priv;
  g_return_val_if_fail (action != MUVEX_JINGLE_ACTION_UNKNOWN, NULL);
  // Until the initiate has gone out the peer knows nothing of the session, so no other action may
  // be built in PENDING_CREATED. Breaking this is a programming error and aborts.
  g_assert (
      (action == MUVEX_JINGLE_ACTION_SESSION_INITIATE) || (priv->state > MUVEX_JINGLE_STATE_PENDING_CREATED));
  g_return_val_if_fail (priv->dialect != MUVEX_JINGLE_DIALECT_ERROR, NULL);

  // Google dialects differ in the element, its namespace and the attribute names ("id" and "type"
  // instead of "sid" and "action"), while "initiator" is common to both families.
  gboolean google = MUVEX_JINGLE_DIALECT_IS_GOOGLE (priv->dialect);
  const gchar *el, *ns;
  if (google)
    {
      el = "session";
      ns = MUVEX_NS_GOOGLE_SESSION;
    }
  else
    {
      el = "jingle";
      ns = priv->dialect == MUVEX_JINGLE_DIALECT_DRAFT ? MUVEX_NS_JINGLE_DRAFT : MUVEX_NS_JINGLE;
    }
  MuvexNode *node = NULL;
  // The '*' entry makes the builder store the session element in node, so attributes can be added
  // after the stanza is built.
  MuvexStanza *stanza = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, NULL,
      priv->peer_jid, '(', el, ':', ns, '*', &node, ')', 0);
  muvex_node_set_attribute (node, "initiator", priv->initiator);
  muvex_node_set_attribute (node, google ? "id" : "sid", priv->sid);
  muvex_node_set_attribute (node, google ? "type" : "action", produce_action (action, priv->dialect));
  // The node belongs to the returned stanza and is valid only while that stanza lives. The caller
  // owns the stanza and normally gives it to muvex_jingle_session_send.
  if (sess_node != NULL)
    *sess_node = node;
  return stanza;
}

// Takes over the caller's reference to the stanza, which must not be used afterwards. No callback
// is given, so a reply or a failure is not seen by the session.
void
muvex_jingle_session_send (MuvexJingleSession *sess, MuvexStanza *stanza)
{
  g_return_if_fail (MUVEX_IS_JINGLE_SESSION (sess));
  g_return_if_fail (sess->priv->peer_jid != NULL);
  g_return_if_fail (MUVEX_IS_STANZA (stanza));
  muvex_porter_send_iq_async (sess->priv->porter, stanza, NULL, NULL, NULL);
  g_object_unref (stanza);
}

// Sends a one-element notice such as "hold" or "ringing", with the element name given in what.
static void
send_session_info (MuvexJingleSession *sess, const gchar *what)
{
  // Silently does nothing in dialects without session-info, which lets callers announce hold or
  // ringing without testing the dialect themselves.
  if (!muvex_jingle_session_defines_action (sess, MUVEX_JINGLE_ACTION_SESSION_INFO))
    return;
  MuvexNode *sess_node;
  MuvexStanza *msg = muvex_jingle_session_new_message (sess, MUVEX_JINGLE_ACTION_SESSION_INFO, &sess_node);
  muvex_node_add_child_ns (sess_node, what, MUVEX_NS_JINGLE_RTP_INFO);
  muvex_jingle_session_send (sess, msg);
}

gboolean
muvex_jingle_session_defines_action (MuvexJingleSession *sess, MuvexJingleAction action)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (sess), FALSE);
  g_return_val_if_fail (sess->priv->peer_jid != NULL, FALSE);
  return dialect_defines (sess->priv->dialect, action);
}

// Asks the application through the query-cap signal, since the session holds no capability data of
// its own.
gboolean
muvex_jingle_session_peer_has_cap (MuvexJingleSession *self, const gchar *cap_or_quirk)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (self), FALSE);
  g_return_val_if_fail (self->priv->peer_jid != NULL, FALSE);
  g_return_val_if_fail (cap_or_quirk != NULL, FALSE);
  // This is also the answer when no handler is connected, so an unknown capability counts as
  // absent.
  gboolean ret = FALSE;
  g_signal_emit (self, signals[QUERY_CAP], 0, self->priv->peer_contact, cap_or_quirk, &ret);
  return ret;
}

// Answers a request with a plain acknowledgement, except that a session-initiate from a peer with
// the webmail quirk gets a result containing a copy of its session element.
void
muvex_jingle_session_acknowledge_iq (MuvexJingleSession *sess, MuvexStanza *stanza)
{
  g_return_if_fail (MUVEX_IS_JINGLE_SESSION (sess));
  g_return_if_fail (sess->priv->peer_jid != NULL);
  g_return_if_fail (MUVEX_IS_STANZA (stanza));
  MuvexJingleAction action;
  MuvexJingleDialect dialect;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (stanza, NULL, &sub_type);
  // The order of the tests matters: action and dialect are set only if detect returned an id, so
  // they are read after that call in the chain.
  if (sub_type == MUVEX_STANZA_SUB_TYPE_SET && muvex_jingle_session_peer_has_cap (sess, WEBMAIL_QUIRK)
      && muvex_jingle_session_detect (stanza, &action, &dialect) != NULL
      && action == MUVEX_JINGLE_ACTION_SESSION_INITIATE)
    {
      MuvexNode *node = session_node (muvex_stanza_get_top_node (stanza), dialect);
      MuvexStanza *reply = muvex_stanza_build_iq_result (stanza, 0);
      /* A request without an id cannot be answered. */
      if (reply == NULL)
        return;
      MuvexNodeTree *copy = muvex_node_tree_new_from_node (node);
      muvex_node_add_node_tree (muvex_stanza_get_top_node (reply), copy);
      g_object_unref (copy);
      muvex_porter_send (sess->priv->porter, reply);
      g_object_unref (reply);
      return;
    }
  muvex_porter_acknowledge_iq (sess->priv->porter, stanza, 0);
}

/* State. */

static void
set_state (
    MuvexJingleSession *sess, MuvexJingleState state, MuvexJingleReason termination_reason, const gchar *text)
{
  MuvexJingleSessionPrivate *priv = sess->priv;
  // The state moves forward only. A late event, such as a request for INITIATED when the session
  // is already ACTIVE, is dropped here, and a second move to ENDED cannot emit terminated again.
  if (state <= priv->state)
    return;
  // A reason makes sense only for the end of a session; other transitions must pass
  // REASON_UNKNOWN.
  g_assert (state == MUVEX_JINGLE_STATE_ENDED || termination_reason == MUVEX_JINGLE_REASON_UNKNOWN);
  priv->state = state;
  g_object_notify (G_OBJECT (sess), "state");
  // Covers a hold that was set while the peer could not yet be told. It is repeated on every step
  // that lands between INITIATED and ACTIVE as long as the hold lasts.
  if (priv->local_hold && state >= MUVEX_JINGLE_STATE_INITIATED && state <= MUVEX_JINGLE_STATE_ACTIVE)
    send_session_info (sess, "hold");
  // Comes last, after the state is stored and notified, so handlers find the session already in
  // ENDED. They may drop their references, so callers that go on using the session hold their own.
  if (state == MUVEX_JINGLE_STATE_ENDED)
    g_signal_emit (sess, signals[TERMINATED], 0, priv->locally_terminated, guint (termination_reason), text);
}

/* Contents. */

static GHashTable *
table_for (MuvexJingleSession *sess, gboolean creator_is_initiator)
{
  return creator_is_initiator ? sess->priv->initiator_contents : sess->priv->responder_contents;
}

// Counts contents in the NEW, SENT and ACCEPTED states. Others do not count, and that includes
// EMPTY, the state of a local content not yet put into a message.
static guint
count_live_contents (MuvexJingleSession *sess)
{
  guint n = 0;
  GList *all = muvex_jingle_session_get_contents (sess);
  for (GList *l = all; l != NULL; l = l->next)
    {
      guint state;
      g_object_get (l->data, "state", &state, NULL);
      if (state == MUVEX_JINGLE_CONTENT_STATE_NEW || state == MUVEX_JINGLE_CONTENT_STATE_SENT
          || state == MUVEX_JINGLE_CONTENT_STATE_ACCEPTED)
        n++;
    }
  // The elements are borrowed from the tables, so freeing the list cells is enough.
  g_list_free (all);
  return n;
}

static void try_session_initiate_or_accept (MuvexJingleSession *sess);

// A content that becomes ready may have been the last one the session was waiting for. Each such
// event simply retries, and try_session_initiate_or_accept decides whether anything can be sent.
static void
content_ready_cb (MuvexJingleContent *c, gpointer user_data)
{
  g_assert (!muvex_strdiff (muvex_jingle_content_get_disposition (c), "session"));
  try_session_initiate_or_accept (MUVEX_JINGLE_SESSION (user_data));
}

// Lets go of a removed content, then either carries on with the remaining ones or ends the
// session.
static void
content_removed_cb (MuvexJingleContent *c, gpointer user_data)
{
  MuvexJingleSession *sess = MUVEX_JINGLE_SESSION (user_data);
  MuvexJingleSessionPrivate *priv = sess->priv;
  // Ending the session can make the application drop its last reference, so one is held until this
  // function is done.
  g_object_ref (sess);
  // Must happen before the table lets go of the content, as that may release the last reference to
  // it.
  g_signal_handlers_disconnect_by_func (c, (gpointer) content_ready_cb, sess);
  g_signal_handlers_disconnect_by_func (c, (gpointer) content_removed_cb, sess);
  g_hash_table_remove (
      table_for (sess, muvex_jingle_content_creator_is_initiator (c)), muvex_jingle_content_get_name (c));
  if (priv->state != MUVEX_JINGLE_STATE_ENDED)
    {
      // With live contents left, the removed one may have been the one holding back the initiate
      // or accept, so that is tried again. With none left the call is over, and terminate picks
      // the reason from the state.
      if (count_live_contents (sess) > 0)
        try_session_initiate_or_accept (sess);
      else
        muvex_jingle_session_terminate (sess, MUVEX_JINGLE_REASON_UNKNOWN, NULL, NULL);
    }
  g_object_unref (sess);
}

// Creates a content, fills it from content_node if one is given, and files it in a table. The
// result is borrowed from that table. NULL with error set is possible only when there is a node to
// parse.
static MuvexJingleContent *
create_content (MuvexJingleSession *sess, GType content_type, MuvexJingleMediaType type,
    MuvexJingleContentSenders senders, const gchar *content_ns, const gchar *transport_ns, const gchar *name,
    MuvexNode *content_node, GError **error)
{
  MuvexJingleSessionPrivate *priv = sess->priv;
  GObjectClass *klass = G_OBJECT_CLASS (g_type_class_ref (content_type));
  GObject *obj;
  // The media-type property exists only on some content classes, and constructing an object with
  // an unknown property fails, so the class is asked first.
  if (g_object_class_find_property (klass, "media-type") != NULL)
    obj = G_OBJECT (g_object_new (content_type, "session", sess, "content-ns", content_ns, "transport-ns",
        transport_ns, "media-type", guint (type), "name", name, "disposition", "session", "senders",
        guint (senders), NULL));
  else
    obj = G_OBJECT (g_object_new (content_type, "session", sess, "content-ns", content_ns, "transport-ns",
        transport_ns, "name", name, "disposition", "session", "senders", guint (senders), NULL));
  g_type_class_unref (klass);
  MuvexJingleContent *c = MUVEX_JINGLE_CONTENT (obj);
  g_signal_connect (c, "ready", G_CALLBACK (content_ready_cb), sess);
  g_signal_connect (c, "removed", G_CALLBACK (content_removed_cb), sess);

  if (content_node != NULL)
    {
      GError *e = NULL;
      muvex_jingle_content_parse_add (c, content_node, MUVEX_JINGLE_DIALECT_IS_GOOGLE (priv->dialect), &e);
      if (e != NULL)
        {
          g_propagate_error (error, e);
          // The content never reached a table, so it is detached from the session and released
          // here; this was its only reference from the session.
          g_signal_handlers_disconnect_by_func (c, (gpointer) content_ready_cb, sess);
          g_signal_handlers_disconnect_by_func (c, (gpointer) content_removed_cb, sess);
          g_object_unref (c);
          return NULL;
        }
    }
  const gchar *cname = muvex_jingle_content_get_name (c);
  // Google dialects have no creator in their stanzas, so their contents all go under the
  // initiator, where lookup_content searches for them.
  GHashTable *contents = table_for (
      sess, MUVEX_JINGLE_DIALECT_IS_GOOGLE (priv->dialect) || muvex_jingle_content_creator_is_initiator (c));
  g_assert (g_hash_table_lookup (contents, cname) == NULL);
  // The reference from g_object_new passes to the table here. The new-content signal follows, so
  // its handlers can already find the content in the session.
  g_hash_table_insert (contents, g_strdup (cname), c);
  g_signal_emit (sess, signals[NEW_CONTENT], 0, c);
  return c;
}

/* Looks up the content named in @node; NULL with @error set when it must
 * exist and does not, or when the node names it wrongly. */
static gboolean
lookup_content (MuvexJingleSession *sess, MuvexNode *node, gboolean fail_if_missing, MuvexJingleContent **c,
    GError **error)
{
  MuvexJingleSessionPrivate *priv = sess->priv;
  const gchar *name = muvex_node_get_attribute (node, "name");
  const gchar *creator = muvex_node_get_attribute (node, "creator");
  *c = NULL;
  if (name == NULL)
    {
      _muvex_jingle_bad_request (error, "'name' attribute unset");
      return FALSE;
    }
  // A creator attribute on a Google stanza is ignored, to match the table that create_content
  // chose.
  if (MUVEX_JINGLE_DIALECT_IS_GOOGLE (priv->dialect))
    *c = MUVEX_JINGLE_CONTENT (g_hash_table_lookup (priv->initiator_contents, name));
  else if (creator == NULL && muvex_jingle_session_peer_has_cap (sess, OMITS_CREATORS_QUIRK))
    {
      *c = MUVEX_JINGLE_CONTENT (g_hash_table_lookup (priv->initiator_contents, name));
      // Without a creator the name alone has to decide. The initiator's table is searched first
      // and wins if both tables hold the name.
      if (*c == NULL)
        *c = MUVEX_JINGLE_CONTENT (g_hash_table_lookup (priv->responder_contents, name));
    }
  else if (!muvex_strdiff (creator, "initiator"))
    *c = MUVEX_JINGLE_CONTENT (g_hash_table_lookup (priv->initiator_contents, name));
  else if (!muvex_strdiff (creator, "responder"))
    *c = MUVEX_JINGLE_CONTENT (g_hash_table_lookup (priv->responder_contents, name));
  else
    {
      _muvex_jingle_bad_request (error, "'creator' attribute %s", creator == NULL ? "missing" : "invalid");
      return FALSE;
    }
  // When a missing content is allowed, the function still succeeds and leaves *c NULL;
  // on_content_add_one relies on that to tell a new name from a taken one.
  if (*c == NULL && fail_if_missing)
    {
      _muvex_jingle_bad_request (
          error, "Content '%s' (created by %s) does not exist", name, creator != NULL ? creator : "(null)");
      return FALSE;
    }
  return TRUE;
}

// Called once per content element. The content is NULL when the element names an unknown one and
// for_each_content was told to allow that. A handler reports failure by setting error.
typedef void (*ContentHandler) (MuvexJingleSession *sess, MuvexJingleContent *c, MuvexNode *content_node,
    gpointer user_data, GError **error);

// Walks the content elements of the message, not the tables, so a handler may add or remove
// contents meanwhile. It stops at the first error; elements handled before it keep their effect.
static void
for_each_content (MuvexJingleSession *sess, MuvexNode *sess_node, gboolean fail_if_missing,
    ContentHandler func, gpointer user_data, GError **error)
{
  MuvexNodeIter it;
  MuvexNode *child;
  muvex_node_iter_init (&it, sess_node, "content", NULL);
  while (muvex_node_iter_next (&it, &child))
    {
      MuvexJingleContent *c;
      if (!lookup_content (sess, child, fail_if_missing, &c, error))
        return;
      // A local error is used because the caller may pass NULL for error, and the loop must still
      // notice the failure.
      GError *e = NULL;
      func (sess, c, child, user_data, &e);
      if (e != NULL)
        {
          g_propagate_error (error, e);
          return;
        }
    }
}

/* Incoming actions. */

static void
on_content_accept_one (
    MuvexJingleSession *sess, MuvexJingleContent *c, MuvexNode *content_node, gpointer, GError **error)
{
  guint state;
  g_object_get (c, "state", &state, NULL);
  // Only a content we have offered and that awaits its answer can be accepted. For any other state
  // the element is ignored without an error, so a repeated accept is harmless to the content.
  if (state == MUVEX_JINGLE_CONTENT_STATE_SENT)
    muvex_jingle_content_parse_accept (
        c, content_node, MUVEX_JINGLE_DIALECT_IS_GOOGLE (sess->priv->dialect), error);
}

static void
on_content_accept (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  for_each_content (sess, node, TRUE, on_content_accept_one, NULL, error);
}

// What the idle callback needs to refuse a content later: a counted session reference and owned
// copies of the strings, since the incoming stanza may be gone by then.
typedef struct {
  MuvexJingleSession *sess;
  gchar *name;
  gchar *creator;
} RejectLater;

static gboolean
send_content_reject_idle (gpointer user_data)
{
  RejectLater *r = static_cast<RejectLater *> (user_data);
  // The call may have ended between the queuing and this moment, and then there is nobody left to
  // tell.
  if (r->sess->priv->state < MUVEX_JINGLE_STATE_ENDED)
    {
      MuvexNode *sess_node;
      MuvexStanza *msg
          = muvex_jingle_session_new_message (r->sess, MUVEX_JINGLE_ACTION_CONTENT_REJECT, &sess_node);
      muvex_node_set_attributes (
          muvex_node_add_child (sess_node, "content"), "name", r->name, "creator", r->creator, NULL);
      muvex_jingle_session_send (r->sess, msg);
    }
  // Releases everything on both paths. The source returns G_SOURCE_REMOVE, so it runs once and the
  // record is not touched again.
  g_object_unref (r->sess);
  g_free (r->name);
  g_free (r->creator);
  g_slice_free (RejectLater, r);
  return G_SOURCE_REMOVE;
}

// Adds one content offered by the peer. The node is a content element in the XEP dialects and the
// session element itself in the Google ones, as both have the description as a child.
static void
add_content_from_node (
    MuvexJingleSession *sess, MuvexNode *content_node, MuvexJingleContent *existing, GError **error)
{
  MuvexJingleSessionPrivate *priv = sess->priv;
  MuvexNode *desc = muvex_node_get_child (content_node, "description");
  const gchar *ns = desc != NULL ? muvex_node_get_ns (desc) : NULL;
  // The namespace of the description selects the content class. A missing description and an
  // unregistered namespace both give 0 and are treated as unsupported.
  GType type = ns != NULL ? muvex_jingle_factory_lookup_content_type (priv->jingle_factory, ns) : 0;
  const gchar *name = muvex_node_get_attribute (content_node, "name");

  if (type != 0 && existing != NULL)
    {
      _muvex_jingle_bad_request (error, "content '%s' already exists", name);
      return;
    }
  if (type != 0)
    {
      // No name, transport or media type is passed, because create_content has the new object read
      // its details from the node.
      create_content (sess, type, MUVEX_JINGLE_MEDIA_TYPE_NONE, MUVEX_JINGLE_CONTENT_SENDERS_BOTH, ns, NULL,
          NULL, content_node, error);
      return;
    }
  // On a running call an unsupported content is refused by itself and the call goes on. During the
  // initial session-initiate the state is still PENDING_CREATED, so the error below is used and
  // the whole request fails.
  if (priv->state > MUVEX_JINGLE_STATE_INITIATE_SENT)
    {
      const gchar *creator = muvex_node_get_attribute (content_node, "creator");
      g_debug ("name = %s, initiator = %s", name, creator);
      RejectLater *r = g_slice_new0 (RejectLater);
      r->sess = MUVEX_JINGLE_SESSION (g_object_ref (sess));
      r->name = g_strdup (name != NULL ? name : "");
      r->creator = g_strdup (creator != NULL ? creator : "");
      // Queued rather than sent at once, so the refusal leaves after the handling of the peer's
      // request has returned to the main loop.
      g_idle_add (send_content_reject_idle, r);
      return;
    }
  _muvex_jingle_bad_request (error, "unsupported content type with ns %s", ns != NULL ? ns : "(null)");
}

static void
on_content_add_one (
    MuvexJingleSession *sess, MuvexJingleContent *c, MuvexNode *content_node, gpointer, GError **error)
{
  add_content_from_node (sess, content_node, c, error);
}

static void
on_content_add (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  for_each_content (sess, node, FALSE, on_content_add_one, NULL, error);
}

static void
on_content_modify_one (
    MuvexJingleSession *, MuvexJingleContent *c, MuvexNode *content_node, gpointer, GError **error)
{
  muvex_jingle_content_update_senders (c, content_node, error);
}

static void
on_content_modify (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  for_each_content (sess, node, TRUE, on_content_modify_one, NULL, error);
}

static void
on_content_remove_one (MuvexJingleSession *, MuvexJingleContent *c, MuvexNode *, gpointer, GError **)
{
  // Passes FALSE because the peer asked for the removal. If no live content is left,
  // content_removed_cb ends the call.
  muvex_jingle_content_remove (c, FALSE);
}

static void
on_content_remove (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  for_each_content (sess, node, TRUE, on_content_remove_one, NULL, error);
}

static void
on_content_replace (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  /* The peer replaces contents by removing them; the replacement arrives
   * as its own content-add.  (Adding here would find the name taken, and
   * removing the last content ends the call first.) */
  for_each_content (sess, node, TRUE, on_content_remove_one, NULL, error);
}

/* Reads a "reason" element: the reason, UNKNOWN when none is named. */
static void
read_reason (MuvexNode *node, MuvexJingleReason *reason, const gchar **text)
{
  *reason = MUVEX_JINGLE_REASON_UNKNOWN;
  *text = NULL;
  MuvexNode *rnode = node != NULL ? muvex_node_get_child (node, "reason") : NULL;
  if (rnode == NULL)
    return;
  *text = muvex_node_get_content_from_child (rnode, "text");
  // The first child whose name is a known reason wins. Unknown children are skipped, so an
  // application-specific element beside the reason does no harm.
  for (GSList *l = rnode->children; l != NULL; l = l->next)
    {
      MuvexNode *child = static_cast<MuvexNode *> (l->data);
      MuvexJingleReason r;
      if (_muvex_jingle_reason_from_name (child->name, &r))
        {
          *reason = r;
          return;
        }
    }
}

static void
on_content_reject_one (
    MuvexJingleSession *sess, MuvexJingleContent *c, MuvexNode *, gpointer user_data, GError **)
{
  // Emitted before the removal, while the content is still part of the session. The reason travels
  // from on_content_reject packed into the user data pointer, and the text is always empty.
  g_signal_emit (sess, signals[CONTENT_REJECTED], 0, c, GPOINTER_TO_UINT (user_data), "");
  muvex_jingle_content_remove (c, FALSE);
}

static void
on_content_reject (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  MuvexJingleReason reason;
  const gchar *text;
  read_reason (node, &reason, &text);
  // Listeners of content-rejected therefore get a definite reason even if the peer gave none or
  // one not known here.
  if (reason == MUVEX_JINGLE_REASON_UNKNOWN)
    reason = MUVEX_JINGLE_REASON_GENERAL_ERROR;
  for_each_content (sess, node, TRUE, on_content_reject_one, GUINT_TO_POINTER (reason), error);
}

// Applies the peer's answer to the offered contents and, if each was parsed without error, makes
// the session ACTIVE. On an error the state stays as it was.
static void
on_session_accept (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  MuvexJingleSessionPrivate *priv = sess->priv;
  GError *e = NULL;
  // A Google accept has no content elements, so the session element itself is handed to every
  // content as its answer.
  if (MUVEX_JINGLE_DIALECT_IS_GOOGLE (priv->dialect))
    {
      GList *all = muvex_jingle_session_get_contents (sess);
      for (GList *l = all; l != NULL && e == NULL; l = l->next)
        on_content_accept_one (sess, MUVEX_JINGLE_CONTENT (l->data), node, NULL, &e);
      g_list_free (all);
    }
  else
    on_content_accept (sess, node, &e);
  if (e != NULL)
    {
      g_propagate_error (error, e);
      return;
    }
  set_state (sess, MUVEX_JINGLE_STATE_ACTIVE, MUVEX_JINGLE_REASON_UNKNOWN, NULL);
  GList *all = muvex_jingle_session_get_contents (sess);
  // The contents' own state did not change in this step, but what follows from it may depend on
  // the session being ACTIVE, so their listeners are made to look again.
  for (GList *l = all; l != NULL; l = l->next)
    g_object_notify (G_OBJECT (l->data), "state");
  g_list_free (all);
  // Counterpart of initiate_reply_cb, which assumes ringing in these dialects. The standard
  // dialect clears the flag through the explicit "active" notice instead.
  if (priv->dialect != MUVEX_JINGLE_DIALECT_STANDARD)
    {
      priv->remote_ringing = FALSE;
      g_signal_emit (sess, signals[REMOTE_STATE_CHANGED], 0);
    }
}

static void
set_mute (MuvexJingleContent *c, gboolean mute)
{
  g_object_set (c, "remote-mute", mute, NULL);
}

static void
mute_all (MuvexJingleSession *sess, gboolean mute)
{
  GList *all = muvex_jingle_session_get_contents (sess);
  for (GList *l = all; l != NULL; l = l->next)
    if (G_OBJECT_TYPE (l->data) == MUVEX_TYPE_JINGLE_MEDIA_RTP)
      set_mute (MUVEX_JINGLE_CONTENT (l->data), mute);
  g_list_free (all);
}

// Applies one notice to the flags or to the contents' mute. Returns FALSE with error set for an
// unknown name or a bad target; the caller emits the change signal.
static gboolean
handle_payload (MuvexJingleSession *sess, MuvexNode *payload, GError **error)
{
  MuvexJingleSessionPrivate *priv = sess->priv;
  const gchar *n = payload->name;
  // "active" undoes everything else: mute on the RTP contents, ringing and hold.
  if (!strcmp (n, "active"))
    {
      mute_all (sess, FALSE);
      priv->remote_ringing = FALSE;
      priv->remote_hold = FALSE;
    }
  else if (!strcmp (n, "ringing"))
    priv->remote_ringing = TRUE;
  else if (!strcmp (n, "hold"))
    priv->remote_hold = TRUE;
  else if (!strcmp (n, "unhold"))
    priv->remote_hold = FALSE;
  else if (!strcmp (n, "mute") || !strcmp (n, "unmute"))
    {
      gboolean mute = !strcmp (n, "mute");
      const gchar *name = muvex_node_get_attribute (payload, "name");
      // Without a name the mute concerns the whole call. With one, the payload is looked up like a
      // content element, so it needs a valid creator too.
      if (name == NULL)
        mute_all (sess, mute);
      else
        {
          MuvexJingleContent *c;
          if (!lookup_content (sess, payload, TRUE, &c, error))
            return FALSE;
          if (!MUVEX_IS_JINGLE_MEDIA_RTP (c))
            {
              _muvex_jingle_bad_request (error, "content '%s' isn't an RTP session", name);
              return FALSE;
            }
          set_mute (c, mute);
        }
    }
  else
    {
      g_set_error (error, MUVEX_JINGLE_ERROR, MUVEX_JINGLE_ERROR_UNSUPPORTED_INFO,
          "<%s> is not known in namespace %s", n, MUVEX_NS_JINGLE_RTP_INFO);
      return FALSE;
    }
  return TRUE;
}

static void
on_session_info (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  // An empty session-info is valid and succeeds without effect, so a peer can use it to test that
  // the session is alive.
  if (node->children == NULL)
    return;
  gboolean understood = FALSE;
  GError *first = NULL;
  for (GSList *l = node->children; l != NULL; l = l->next)
    {
      MuvexNode *child = static_cast<MuvexNode *> (l->data);
      // Payloads from other namespaces are skipped. If nothing else is found, the request fails
      // below with UNSUPPORTED_INFO.
      if (!muvex_node_has_ns (child, MUVEX_NS_JINGLE_RTP_INFO))
        continue;
      GError *e = NULL;
      if (handle_payload (sess, child, &e))
        understood = TRUE;
      else if (first == NULL)
        first = e;
      else
        g_error_free (e);
    }
  // Good payloads have already taken effect, so the change is announced even when another payload
  // failed and the request as a whole returns an error.
  if (understood)
    g_signal_emit (sess, signals[REMOTE_STATE_CHANGED], 0);
  if (first != NULL)
    g_propagate_error (error, first);
  else if (!understood)
    g_set_error_literal (error, MUVEX_JINGLE_ERROR, MUVEX_JINGLE_ERROR_UNSUPPORTED_INFO,
        "no recognized session-info payloads");
}

// Creates the contents offered by the peer and moves to INITIATED. An error leaves the state at
// PENDING_CREATED, and the caller gets it through parse.
static void
on_session_initiate (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  MuvexJingleSessionPrivate *priv = sess->priv;
  GError *e = NULL;
  // session-initiate is allowed only in PENDING_CREATED, so for our own session this is a clash
  // with one we have not sent yet. Terminate sends no message in that state.
  if (priv->local_initiator)
    {
      muvex_jingle_session_terminate (sess, MUVEX_JINGLE_REASON_BUSY, NULL, NULL);
      return;
    }
  // A legacy video call has one description for both media. The same node is therefore parsed
  // twice, into contents with the fixed names "video" and "audio".
  if (priv->dialect == MUVEX_JINGLE_DIALECT_GTALK_LEGACY
      && muvex_node_get_child_ns (node, "description", MUVEX_NS_GOOGLE_SESSION_VIDEO) != NULL)
    {
      MuvexJingleFactory *f = priv->jingle_factory;
      GType video = muvex_jingle_factory_lookup_content_type (f, MUVEX_NS_GOOGLE_SESSION_VIDEO);
      GType audio = muvex_jingle_factory_lookup_content_type (f, MUVEX_NS_GOOGLE_SESSION_PHONE);
      // Both classes are checked before anything is created, so the call is not left with half of
      // its media.
      if (video == 0 || audio == 0)
        {
          _muvex_jingle_bad_request (
              error, "unsupported content type with ns %s", MUVEX_NS_GOOGLE_SESSION_VIDEO);
          return;
        }
      if (create_content (sess, video, MUVEX_JINGLE_MEDIA_TYPE_VIDEO, MUVEX_JINGLE_CONTENT_SENDERS_BOTH,
              MUVEX_NS_GOOGLE_SESSION_VIDEO, NULL, "video", node, &e)
          != NULL)
        create_content (sess, audio, MUVEX_JINGLE_MEDIA_TYPE_AUDIO, MUVEX_JINGLE_CONTENT_SENDERS_BOTH,
            MUVEX_NS_GOOGLE_SESSION_PHONE, NULL, "audio", node, &e);
    }
  else if (MUVEX_JINGLE_DIALECT_IS_GOOGLE (priv->dialect))
    add_content_from_node (sess, node, NULL, &e);
  else
    for_each_content (sess, node, FALSE, on_content_add_one, NULL, &e);
  /* A call of nothing could never be accepted. */
  if (e == NULL
      && g_hash_table_size (priv->initiator_contents) + g_hash_table_size (priv->responder_contents) == 0)
    _muvex_jingle_bad_request (&e, "session-initiate without contents");
  if (e != NULL)
    {
      g_propagate_error (error, e);
      return;
    }
  // The state comes first because ringing is a message, and new_message asserts that the session
  // has left PENDING_CREATED.
  set_state (sess, MUVEX_JINGLE_STATE_INITIATED, MUVEX_JINGLE_REASON_UNKNOWN, NULL);
  send_session_info (sess, "ringing");
}

// Ends the session for the peer. Nothing is sent back from here and locally_terminated stays
// FALSE, which tells the terminated handlers who hung up.
static void
on_session_terminate (MuvexJingleSession *sess, MuvexNode *node, GError **)
{
  MuvexJingleReason reason;
  const gchar *text;
  read_reason (node, &reason, &text);
  set_state (sess, MUVEX_JINGLE_STATE_ENDED, reason, text);
}

static void
on_transport_info_one (
    MuvexJingleSession *, MuvexJingleContent *c, MuvexNode *content_node, gpointer, GError **error)
{
  MuvexNode *t = muvex_node_get_child (content_node, "transport");
  if (t == NULL)
    {
      _muvex_jingle_bad_request (error, "transport-info stanza without a <transport/>");
      return;
    }
  muvex_jingle_content_parse_transport_info (c, t, error);
}

// Hands the peer's candidates to the contents. XEP stanzas name the content for each transport,
// while Google stanzas carry a single set that is offered to every content.
static void
on_transport_info (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  MuvexJingleSessionPrivate *priv = sess->priv;
  if (!MUVEX_JINGLE_DIALECT_IS_GOOGLE (priv->dialect))
    {
      /* Every content is tried; the first error is reported. */
      MuvexNodeIter it;
      MuvexNode *child;
      muvex_node_iter_init (&it, node, "content", NULL);
      while (muvex_node_iter_next (&it, &child))
        {
          MuvexJingleContent *c;
          GError *e = NULL;
          if (lookup_content (sess, child, TRUE, &c, &e))
            on_transport_info_one (sess, c, child, NULL, &e);
          if (e != NULL)
            {
              // Keeps the first error and frees the rest; the loop continues, so one bad content
              // does not cost the others their candidates.
              if (error != NULL && *error == NULL)
                g_propagate_error (error, e);
              else
                g_error_free (e);
            }
        }
      return;
    }

  MuvexNode *cands = node;
  if (priv->dialect == MUVEX_JINGLE_DIALECT_GTALK_P2P)
    {
      // The type "candidates" belongs to the legacy dialect, so the peer does not speak the P2P
      // form we had assumed.
      if (!muvex_strdiff (muvex_node_get_attribute (node, "type"), "candidates"))
        {
          priv->dialect = MUVEX_JINGLE_DIALECT_GTALK_LEGACY;
          GList *all = muvex_jingle_session_get_contents (sess);
          // Candidates already sent were in the P2P form, so each content is asked to send them
          // again now that the dialect is the legacy one.
          for (GList *l = all; l != NULL; l = l->next)
            muvex_jingle_content_retransmit_candidates (MUVEX_JINGLE_CONTENT (l->data), TRUE);
          g_list_free (all);
        }
      else
        {
          // The P2P form wraps the candidates in a transport element, whereas in the legacy form
          // they sit directly in the session element, so node itself is used.
          cands = muvex_node_get_child (node, "transport");
          if (cands == NULL)
            {
              _muvex_jingle_bad_request (error, "transport-info stanza without a <transport/>");
              return;
            }
        }
    }
  // Searching one table is enough, because create_content files Google contents there whoever
  // created them.
  GList *contents = g_hash_table_get_values (priv->initiator_contents);
  GError *e = NULL;
  for (GList *l = contents; l != NULL && e == NULL; l = l->next)
    muvex_jingle_content_parse_transport_info (MUVEX_JINGLE_CONTENT (l->data), cands, &e);
  g_list_free (contents);
  if (e != NULL)
    g_propagate_error (error, e);
}

static void
on_description_info_one (
    MuvexJingleSession *, MuvexJingleContent *c, MuvexNode *content_node, gpointer, GError **error)
{
  muvex_jingle_content_parse_description_info (c, content_node, error);
}

static void
on_description_info (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  for_each_content (sess, node, TRUE, on_description_info_one, NULL, error);
}

static void
on_info (MuvexJingleSession *sess, MuvexNode *node, GError **error)
{
  // The action is defined for the XEP dialects too, but has no effect there and is simply
  // acknowledged as a success.
  if (!MUVEX_JINGLE_DIALECT_IS_GOOGLE (sess->priv->dialect))
    return;
  GList *contents = g_hash_table_get_values (sess->priv->initiator_contents);
  GError *e = NULL;
  for (GList *l = contents; l != NULL && e == NULL; l = l->next)
    muvex_jingle_content_parse_info (MUVEX_JINGLE_CONTENT (l->data), node, &e);
  g_list_free (contents);
  if (e != NULL)
    g_propagate_error (error, e);
}

// Accepted without effect. The function exists so that handler_for has something to return for an
// action which the tables admit.
static void
on_transport_accept (MuvexJingleSession *, MuvexNode *, GError **)
{
}

typedef void (*ActionHandler) (MuvexJingleSession *sess, MuvexNode *node, GError **error);

// Covers every action that has a row in action_table. Parse calls the result without a NULL test,
// so the two must be kept in step.
static ActionHandler
handler_for (MuvexJingleAction action)
{
  switch (action)
    {
    case MUVEX_JINGLE_ACTION_CONTENT_ACCEPT:
      return on_content_accept;
    case MUVEX_JINGLE_ACTION_CONTENT_ADD:
      return on_content_add;
    case MUVEX_JINGLE_ACTION_CONTENT_MODIFY:
      return on_content_modify;
    case MUVEX_JINGLE_ACTION_CONTENT_REMOVE:
      return on_content_remove;
    case MUVEX_JINGLE_ACTION_CONTENT_REPLACE:
      return on_content_replace;
    case MUVEX_JINGLE_ACTION_CONTENT_REJECT:
      return on_content_reject;
    case MUVEX_JINGLE_ACTION_SESSION_ACCEPT:
      return on_session_accept;
    case MUVEX_JINGLE_ACTION_SESSION_INFO:
      return on_session_info;
    case MUVEX_JINGLE_ACTION_SESSION_INITIATE:
      return on_session_initiate;
    case MUVEX_JINGLE_ACTION_SESSION_TERMINATE:
      return on_session_terminate;
    case MUVEX_JINGLE_ACTION_TRANSPORT_INFO:
      return on_transport_info;
    case MUVEX_JINGLE_ACTION_TRANSPORT_ACCEPT:
      return on_transport_accept;
    case MUVEX_JINGLE_ACTION_DESCRIPTION_INFO:
      return on_description_info;
    case MUVEX_JINGLE_ACTION_INFO:
      return on_info;
    default:
      return NULL;
    }
}

// Runs one incoming action. The tests go from the stanza to the dialect to the state, and no
// handler runs unless all pass. On FALSE the error is set, but effects of elements handled before
// the failure remain.
gboolean
muvex_jingle_session_parse (
    MuvexJingleSession *sess, MuvexJingleAction action, MuvexStanza *stanza, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (sess), FALSE);
  g_return_val_if_fail (sess->priv->peer_jid != NULL, FALSE);
  g_return_val_if_fail (MUVEX_IS_STANZA (stanza), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  MuvexJingleSessionPrivate *priv = sess->priv;

  if (action == MUVEX_JINGLE_ACTION_UNKNOWN)
    {
      _muvex_jingle_bad_request (error, "unknown session action");
      return FALSE;
    }
  // The element is searched in the session's own dialect, so a stanza in a different one counts as
  // malformed. The switch from GTALK_P2P to GTALK_LEGACY does not matter here, as both use the
  // same element.
  MuvexNode *node = session_node (muvex_stanza_get_top_node (stanza), priv->dialect);
  if (priv->dialect == MUVEX_JINGLE_DIALECT_ERROR || node == NULL)
    {
      _muvex_jingle_bad_request (error, "malformed jingle stanza");
      return FALSE;
    }
  if (!dialect_defines (priv->dialect, action))
    {
      _muvex_jingle_bad_request (error, "action '%s' unknown (using dialect %u)",
          produce_action (action, priv->dialect), guint (priv->dialect));
      return FALSE;
    }
  // For example a content-add that arrives in INITIATED is known to the dialect but absent from
  // that state's row, so it fails with OUT_OF_ORDER instead of a bad request.
  if (!action_is_allowed (priv->state, action))
    {
      g_set_error (error, MUVEX_JINGLE_ERROR, MUVEX_JINGLE_ERROR_OUT_OF_ORDER,
          "action '%s' not allowed in current state", produce_action (action, priv->dialect));
      return FALSE;
    }
  GError *e = NULL;
  // A handler can end the session and make the application release it, so a reference is held
  // across the call.
  g_object_ref (sess);
  handler_for (action) (sess, node, &e);
  g_object_unref (sess);
  if (e != NULL)
    {
      g_propagate_error (error, e);
      return FALSE;
    }
  return TRUE;
}

/* Local actions. */

MuvexJingleContent *
muvex_jingle_session_add_content (MuvexJingleSession *sess, MuvexJingleMediaType mtype,
    MuvexJingleContentSenders senders, const gchar *name, const gchar *content_ns, const gchar *transport_ns)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (sess), NULL);
  g_return_val_if_fail (sess->priv->peer_jid != NULL, NULL);
  // Adds a content offered by the local side. The result is borrowed from the session. If the name
  // is taken a numbered one is used, so callers should read the name back from the content.
  g_return_val_if_fail (content_ns != NULL, NULL);
  MuvexJingleSessionPrivate *priv = sess->priv;
  GHashTable *contents = priv->local_initiator ? priv->initiator_contents : priv->responder_contents;
  // First suffix to try: with one content already in our table, a second "Audio" becomes
  // "Audio_2", and if that is taken as well, "Audio_3".
  guint n = g_hash_table_size (contents) + 1;
  if (name == NULL || name[0] == '\0')
    name = mtype == MUVEX_JINGLE_MEDIA_TYPE_AUDIO ? "Audio" : "Video";
  gchar *cname = g_strdup (name);
  // Both tables are searched although names are scoped by creator, so that a local name does not
  // repeat one of the peer's.
  while (g_hash_table_lookup (priv->initiator_contents, cname) != NULL
         || g_hash_table_lookup (priv->responder_contents, cname) != NULL)
    {
      g_free (cname);
      cname = g_strdup_printf ("%s_%d", name, n++);
    }
  GType content_type = muvex_jingle_factory_lookup_content_type (priv->jingle_factory, content_ns);
  // The namespace must have been registered with the factory beforehand; an unknown one is a
  // caller's mistake and aborts, unlike an unknown one from the peer.
  g_assert (content_type != 0);
  MuvexJingleContent *c
      = create_content (sess, content_type, mtype, senders, content_ns, transport_ns, cname, NULL, NULL);
  g_assert (g_hash_table_lookup (table_for (sess, MUVEX_JINGLE_DIALECT_IS_GOOGLE (priv->dialect)
                                                      || muvex_jingle_content_creator_is_initiator (c)),
                cname)
            != NULL);
  g_free (cname);
  return c;
}

// Handles the peer's reply to our session-initiate. The session reference taken when the request
// was sent arrives as user data and is released at the end.
static void
initiate_reply_cb (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJingleSession *sess = MUVEX_JINGLE_SESSION (user_data);
  MuvexJingleSessionPrivate *priv = sess->priv;
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, NULL);
  // The peer may have accepted or ended the call before this reply came. Then the state has moved
  // on and the reply no longer matters.
  if (priv->state == MUVEX_JINGLE_STATE_INITIATE_SENT)
    {
      // No reply at all, such as after a lost connection, counts the same as an error reply: the
      // call is over without a reason.
      if (reply == NULL || muvex_stanza_extract_errors (reply, NULL, NULL, NULL, NULL))
        set_state (sess, MUVEX_JINGLE_STATE_ENDED, MUVEX_JINGLE_REASON_UNKNOWN, NULL);
      else
        {
          set_state (sess, MUVEX_JINGLE_STATE_INITIATED, MUVEX_JINGLE_REASON_UNKNOWN, NULL);
          // In these dialects the plain acknowledgement is taken as a sign that the peer's client
          // is ringing; on_session_accept clears it again.
          if (priv->dialect != MUVEX_JINGLE_DIALECT_STANDARD)
            {
              priv->remote_ringing = TRUE;
              g_signal_emit (sess, signals[REMOTE_STATE_CHANGED], 0);
            }
        }
    }
  g_clear_object (&reply);
  g_object_unref (sess);
}

static void
accept_reply_cb (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJingleSession *sess = MUVEX_JINGLE_SESSION (user_data);
  MuvexJingleSessionPrivate *priv = sess->priv;
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, NULL);
  // Same rule as for the initiate: the reply counts only while it is still awaited, so a call that
  // ended meanwhile is not touched.
  if (priv->state == MUVEX_JINGLE_STATE_ACCEPT_SENT)
    {
      if (reply == NULL || muvex_stanza_extract_errors (reply, NULL, NULL, NULL, NULL))
        set_state (sess, MUVEX_JINGLE_STATE_ENDED, MUVEX_JINGLE_REASON_UNKNOWN, NULL);
      else
        {
          set_state (sess, MUVEX_JINGLE_STATE_ACTIVE, MUVEX_JINGLE_REASON_UNKNOWN, NULL);
          send_session_info (sess, "active");
        }
    }
  g_clear_object (&reply);
  g_object_unref (sess);
}

static gboolean
is_session_content (MuvexJingleContent *c)
{
  return !muvex_strdiff (muvex_jingle_content_get_disposition (c), "session");
}

// Sends the opening or the answering message once everything is in place, and otherwise returns
// quietly. It is safe to call repeatedly, because sending moves the state away from the one
// required here.
static void
try_session_initiate_or_accept (MuvexJingleSession *sess)
{
  MuvexJingleSessionPrivate *priv = sess->priv;
  // Callers must make sure that the session has a content; accepting an empty one aborts.
  g_assert (g_hash_table_size (priv->initiator_contents) + g_hash_table_size (priv->responder_contents) > 0);

  MuvexJingleAction action;
  MuvexJingleState new_state;
  GAsyncReadyCallback handler;
  if (priv->local_initiator)
    {
      // Two conditions have to meet in either order: the local accept call and the readiness of
      // the contents. Whichever comes last triggers the sending.
      if (priv->state != MUVEX_JINGLE_STATE_PENDING_CREATED || !priv->locally_accepted)
        return;
      action = MUVEX_JINGLE_ACTION_SESSION_INITIATE;
      new_state = MUVEX_JINGLE_STATE_INITIATE_SENT;
      handler = initiate_reply_cb;
    }
  else
    {
      if (priv->state != MUVEX_JINGLE_STATE_INITIATED || !priv->locally_accepted)
        return;
      action = MUVEX_JINGLE_ACTION_SESSION_ACCEPT;
      new_state = MUVEX_JINGLE_STATE_ACCEPT_SENT;
      handler = accept_reply_cb;
    }

  GList *contents = muvex_jingle_session_get_contents (sess);
  for (GList *l = contents; l != NULL; l = l->next)
    {
      MuvexJingleContent *c = MUVEX_JINGLE_CONTENT (l->data);
      // A single unready content of the session holds back the whole message. Its ready signal, or
      // its removal, brings control back here.
      if (is_session_content (c) && !muvex_jingle_content_is_ready (c))
        {
          g_list_free (contents);
          return;
        }
    }

  if (action == MUVEX_JINGLE_ACTION_SESSION_INITIATE)
    {
      g_signal_emit (sess, signals[ABOUT_TO_INITIATE], 0);
      /* A handler may have changed the contents. */
      g_list_free (contents);
      contents = muvex_jingle_session_get_contents (sess);
    }

  MuvexNode *sess_node;
  MuvexStanza *msg = muvex_jingle_session_new_message (sess, action, &sess_node);
  MuvexNode *parent = sess_node;
  // The legacy dialect has one description element for the call instead of one per content, so it
  // is created here and the contents write into it.
  if (priv->dialect == MUVEX_JINGLE_DIALECT_GTALK_LEGACY)
    {
      gboolean has_video = FALSE, has_audio = FALSE;
      GHashTableIter it;
      gpointer value;
      g_hash_table_iter_init (&it, priv->initiator_contents);
      while (g_hash_table_iter_next (&it, NULL, &value))
        {
          guint mtype = MUVEX_JINGLE_MEDIA_TYPE_NONE;
          if (g_object_class_find_property (G_OBJECT_GET_CLASS (value), "media-type") != NULL)
            g_object_get (value, "media-type", &mtype, NULL);
          if (mtype == MUVEX_JINGLE_MEDIA_TYPE_VIDEO)
            has_video = TRUE;
          else if (mtype == MUVEX_JINGLE_MEDIA_TYPE_AUDIO)
            has_audio = TRUE;
        }
      // Video takes precedence: a call with both media uses the video description. With neither,
      // the contents are written straight into the session element.
      if (has_video)
        parent = muvex_node_add_child_ns (sess_node, "description", MUVEX_NS_GOOGLE_SESSION_VIDEO);
      else if (has_audio)
        parent = muvex_node_add_child_ns (sess_node, "description", MUVEX_NS_GOOGLE_SESSION_PHONE);
    }

  for (GList *l = contents; l != NULL; l = l->next)
    {
      MuvexJingleContent *c = MUVEX_JINGLE_CONTENT (l->data);
      if (!is_session_content (c))
        continue;
      MuvexNode *trans_node = NULL;
      muvex_jingle_content_produce_node (c, parent, TRUE, TRUE, &trans_node);
      muvex_jingle_content_inject_candidates (c, trans_node);
      guint state;
      g_object_get (c, "state", &state, NULL);
      // Being written into the message moves a content on: our own offer from EMPTY to SENT, and
      // the peer's offer from NEW to ACCEPTED.
      if (state == MUVEX_JINGLE_CONTENT_STATE_EMPTY)
        g_object_set (c, "state", guint (MUVEX_JINGLE_CONTENT_STATE_SENT), NULL);
      else if (state == MUVEX_JINGLE_CONTENT_STATE_NEW)
        g_object_set (c, "state", guint (MUVEX_JINGLE_CONTENT_STATE_ACCEPTED), NULL);
    }

  // The extra reference keeps the session alive until the reply callback runs, and that callback
  // drops it.
  muvex_porter_send_iq_async (priv->porter, msg, NULL, handler, g_object_ref (sess));
  g_object_unref (msg);
  set_state (sess, new_state, MUVEX_JINGLE_REASON_UNKNOWN, NULL);
  // Done after the state change, so that candidates which were not part of the message can follow
  // it as transport-info.
  for (GList *l = contents; l != NULL; l = l->next)
    if (is_session_content (MUVEX_JINGLE_CONTENT (l->data)))
      muvex_jingle_content_retransmit_candidates (MUVEX_JINGLE_CONTENT (l->data), FALSE);
  g_list_free (contents);
}

void
muvex_jingle_session_accept (MuvexJingleSession *sess)
{
  g_return_if_fail (MUVEX_IS_JINGLE_SESSION (sess));
  g_return_if_fail (sess->priv->peer_jid != NULL);
  // Stored before anything else, so that the decision stays valid when the contents are not ready
  // yet and content_ready_cb has to finish the job later.
  sess->priv->locally_accepted = TRUE;
  /* The peer may have ended the call, or removed its last content, before
   * the application got round to answering. */
  if (sess->priv->state == MUVEX_JINGLE_STATE_ENDED)
    return;
  try_session_initiate_or_accept (sess);
}

gboolean
muvex_jingle_session_terminate (
    MuvexJingleSession *sess, MuvexJingleReason reason, const gchar *text, GError **)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (sess), FALSE);
  g_return_val_if_fail (sess->priv->peer_jid != NULL, FALSE);
  MuvexJingleSessionPrivate *priv = sess->priv;
  // Ending an ended session is a success without effect, so callers need not test the state, and
  // the first reason stands.
  if (priv->state == MUVEX_JINGLE_STATE_ENDED)
    return TRUE;
  // A reason is chosen when none is given: SUCCESS if the call was ACTIVE, CANCEL if it had not
  // got that far.
  if (reason == MUVEX_JINGLE_REASON_UNKNOWN)
    reason
        = priv->state == MUVEX_JINGLE_STATE_ACTIVE ? MUVEX_JINGLE_REASON_SUCCESS : MUVEX_JINGLE_REASON_CANCEL;
  // A session still in PENDING_CREATED is unknown to the peer, so it ends locally without a
  // message.
  if (priv->state != MUVEX_JINGLE_STATE_PENDING_CREATED)
    {
      MuvexNode *sess_node;
      MuvexStanza *msg
          = muvex_jingle_session_new_message (sess, MUVEX_JINGLE_ACTION_SESSION_TERMINATE, &sess_node);
      // Only the standard dialect carries the reason and text to the peer. In the others they
      // reach just the local terminated handlers.
      if (priv->dialect == MUVEX_JINGLE_DIALECT_STANDARD)
        {
          MuvexNode *r = muvex_node_add_child (sess_node, "reason");
          muvex_node_add_child (r, muvex_jingle_session_get_reason_name (reason));
          if (text != NULL && text[0] != '\0')
            muvex_node_add_child_with_content (r, "text", text);
        }
      muvex_jingle_session_send (sess, msg);
    }
  // Must be set before set_state, which passes it on in the terminated signal. The message above
  // must be built before it too, while the session is still live.
  priv->locally_terminated = TRUE;
  g_object_ref (sess);
  set_state (sess, MUVEX_JINGLE_STATE_ENDED, reason, text);
  g_object_unref (sess);
  return TRUE;
}

void
muvex_jingle_session_remove_content (MuvexJingleSession *sess, MuvexJingleContent *c)
{
  g_return_if_fail (MUVEX_IS_JINGLE_SESSION (sess));
  g_return_if_fail (sess->priv->peer_jid != NULL);
  g_return_if_fail (MUVEX_IS_JINGLE_CONTENT (c));
  // The flag is TRUE only while more than one live content exists. Without another one the call
  // itself ends through content_removed_cb, and the terminate message covers the content.
  muvex_jingle_content_remove (c, count_live_contents (sess) > 1);
}

// Returns a new list, initiator's contents first, in no fixed order within each table. The caller
// frees the list but not the contents, which stay owned by the session.
GList *
muvex_jingle_session_get_contents (MuvexJingleSession *sess)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (sess), NULL);
  g_return_val_if_fail (sess->priv->peer_jid != NULL, NULL);
  return g_list_concat (g_hash_table_get_values (sess->priv->initiator_contents),
      g_hash_table_get_values (sess->priv->responder_contents));
}

// Reports the class of the first content listed, or 0 for a session without contents. With mixed
// classes the answer depends on the hash order.
GType
muvex_jingle_session_get_content_type (MuvexJingleSession *sess)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (sess), 0);
  g_return_val_if_fail (sess->priv->peer_jid != NULL, 0);
  GList *all = muvex_jingle_session_get_contents (sess);
  GType t = all != NULL ? G_OBJECT_TYPE (all->data) : 0;
  g_list_free (all);
  return t;
}

void
muvex_jingle_session_set_local_hold (MuvexJingleSession *sess, gboolean held)
{
  g_return_if_fail (MUVEX_IS_JINGLE_SESSION (sess));
  g_return_if_fail (sess->priv->peer_jid != NULL);
  // Goes through the property so that its setter skips an unchanged value and informs the peer,
  // and so that property listeners are notified.
  g_object_set (sess, "local-hold", held, NULL);
}

// FALSE for Google dialects, whose rows in action_table and stanzas have no per-content elements
// to work with, and for peers with the webmail quirk.
gboolean
muvex_jingle_session_can_modify_contents (MuvexJingleSession *sess)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (sess), FALSE);
  g_return_val_if_fail (sess->priv->peer_jid != NULL, FALSE);
  return !MUVEX_JINGLE_DIALECT_IS_GOOGLE (sess->priv->dialect)
         && !muvex_jingle_session_peer_has_cap (sess, WEBMAIL_QUIRK);
}

// Returns the enum nick, which doubles as the element name on the wire: terminate writes it inside
// the reason element. A value outside the enum gives NULL and a critical warning.
const gchar *
muvex_jingle_session_get_reason_name (MuvexJingleReason reason)
{
  GEnumClass *klass = G_ENUM_CLASS (g_type_class_ref (MUVEX_TYPE_JINGLE_REASON));
  GEnumValue *enum_value = g_enum_get_value (klass, gint (reason));
  g_type_class_unref (klass);
  g_return_val_if_fail (enum_value != NULL, NULL);
  return enum_value->value_nick;
}

// The reverse of muvex_jingle_session_get_reason_name. On FALSE the out parameter is left alone,
// so read_reason can go on to the next child.
gboolean
_muvex_jingle_reason_from_name (const gchar *name, MuvexJingleReason *reason)
{
  gint value;
  if (name == NULL || !muvex_enum_from_nick (MUVEX_TYPE_JINGLE_REASON, name, &value))
    return FALSE;
  *reason = MuvexJingleReason (value);
  return TRUE;
}

// Defines one getter. It checks only the type and not peer_jid, so it also works on a session that
// is incomplete or disposed, where pointers may be NULL. Pointers are returned without a new
// reference or copy.
#define ACCESSOR(type, name, expr)                                   \
  type muvex_jingle_session_get_##name (MuvexJingleSession *sess)    \
  {                                                                  \
    g_return_val_if_fail (MUVEX_IS_JINGLE_SESSION (sess), (type) 0); \
    return sess->priv->expr;                                         \
  }

ACCESSOR (const gchar *, peer_resource, peer_resource)
ACCESSOR (const gchar *, initiator, initiator)
ACCESSOR (const gchar *, sid, sid)
ACCESSOR (const gchar *, peer_jid, peer_jid)
ACCESSOR (MuvexContact *, peer_contact, peer_contact)
ACCESSOR (MuvexJingleFactory *, factory, jingle_factory)
ACCESSOR (MuvexPorter *, porter, porter)
ACCESSOR (MuvexJingleDialect, dialect, dialect)
ACCESSOR (gboolean, remote_hold, remote_hold)
ACCESSOR (gboolean, remote_ringing, remote_ringing)
