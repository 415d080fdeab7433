// The Google Talk p2p transport: candidates grouped by named components.
#include "muvex-jingle-internal.h"
#include "muvex/muvex-jingle-session.h"

#include <cstdlib>
#include <cstring>

// Reads and writes candidates that belong to named components. Incoming candidate elements are
// handled as one batch: an invalid one rejects the batch, otherwise the new list is announced by
// signal and then joined to the remote list. Local candidates go into one owned list, with a
// pending pointer marking where the unsent tail begins. Sending groups candidates by component and
// writes one transport-info message for a group whose component has a name. Names have to be
// registered before parsing or sending, because both directions look them up in the same table.
typedef struct _MuvexJingleTransportGooglePrivate MuvexJingleTransportGooglePrivate;
struct _MuvexJingleTransportGooglePrivate {
  MuvexJingleTransportProps props;
  // Maps an owned name string to a component id stored directly in the value pointer. Parsing
  // looks up by name, sending searches by id.
  GHashTable *component_names;
  GList *local_candidates;
  // Points at a node inside local_candidates and owns nothing, so it must not be freed on its own.
  // NULL means that nothing waits to be sent.
  GList *pending_candidates;
  GList *remote_candidates;
  gboolean dispose_has_run;
};

struct _MuvexJingleTransportGoogle {
  GObject parent;
  MuvexJingleTransportGooglePrivate *priv;
};

typedef struct {
  GObjectClass parent_class;
} MuvexJingleTransportGoogleClass;

static void transport_iface_init (gpointer g_iface, gpointer iface_data);

// The macro generates the private-data accessor and the parent_class pointer used below, and ties
// transport_iface_init to the transport interface. That function is static, so the ICE-UDP file
// can have one of the same name.
G_DEFINE_TYPE_WITH_CODE (MuvexJingleTransportGoogle, muvex_jingle_transport_google, G_TYPE_OBJECT,
    G_ADD_PRIVATE (MuvexJingleTransportGoogle)
        G_IMPLEMENT_INTERFACE (MUVEX_TYPE_JINGLE_TRANSPORT_IFACE, transport_iface_init))

static guint new_candidates_signal;

static void
muvex_jingle_transport_google_init (MuvexJingleTransportGoogle *self)
{
  self->priv = static_cast<MuvexJingleTransportGooglePrivate *> (
      muvex_jingle_transport_google_get_instance_private (self));
  // Only the keys get a destroy function, since the values are integers packed into pointers. The
  // other private fields start zeroed by GObject, and a NULL GList is a valid empty list.
  self->priv->component_names = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
}

static void
google_dispose (GObject *object)
{
  MuvexJingleTransportGoogle *self = (MuvexJingleTransportGoogle *) object;
  MuvexJingleTransportGooglePrivate *priv = self->priv;
  // GObject may run dispose more than once, so the flag limits the release to the first run. The
  // call to the parent's dispose stays outside the guard and happens on every run.
  if (!priv->dispose_has_run)
    {
      priv->dispose_has_run = TRUE;
      g_clear_pointer (&priv->component_names, g_hash_table_unref);
      jingle_transport_free_candidates (priv->remote_candidates);
      priv->remote_candidates = NULL;
      jingle_transport_free_candidates (priv->local_candidates);
      priv->local_candidates = NULL;
      // The nodes it pointed to went away with local_candidates, so it is only reset, not freed.
      priv->pending_candidates = NULL;
      g_clear_pointer (&priv->props.transport_ns, g_free);
    }
  G_OBJECT_CLASS (muvex_jingle_transport_google_parent_class)->dispose (object);
}

static void
google_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  _muvex_jingle_transport_get_property (
      object, &((MuvexJingleTransportGoogle *) object)->priv->props, property_id, value, pspec);
}

static void
google_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  _muvex_jingle_transport_set_property (
      object, &((MuvexJingleTransportGoogle *) object)->priv->props, property_id, value, pspec);
}

static void
muvex_jingle_transport_google_class_init (MuvexJingleTransportGoogleClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = google_get_property;
  object_class->set_property = google_set_property;
  object_class->dispose = google_dispose;
  // The returned id is kept because google_parse_candidates needs it to emit the signal.
  new_candidates_signal = _muvex_jingle_transport_install (object_class);
}

// Registers a name once: a second call with the same name returns FALSE and keeps the first id.
// Ids are not compared, so two names may share one.
gboolean
jingle_transport_google_set_component_name (
    MuvexJingleTransportGoogle *transport, const gchar *name, guint component_id)
{
  g_return_val_if_fail (MUVEX_IS_JINGLE_TRANSPORT_GOOGLE (transport), FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  // The extended lookup tells an absent name from one stored with id 0, which a plain lookup would
  // return as NULL in both cases.
  if (g_hash_table_lookup_extended (transport->priv->component_names, name, NULL, NULL))
    return FALSE;
  g_hash_table_insert (transport->priv->component_names, g_strdup (name), GUINT_TO_POINTER (component_id));
  return TRUE;
}

/* Parses one candidate element into @out; FALSE when it is invalid.  A
 * candidate of a component we do not know is valid but left out. */
static gboolean
parse_one (MuvexJingleTransportGooglePrivate *priv, MuvexNode *node, MuvexJingleCandidate **out)
{
  *out = NULL;
  const gchar *name = muvex_node_get_attribute (node, "name");
  if (name == NULL)
    return FALSE;
  gpointer id;
  // This test comes before the other attributes are read, so a candidate of an unknown component
  // is passed over even when the rest of it is incomplete. The caller sees TRUE with a NULL
  // result.
  if (!g_hash_table_lookup_extended (priv->component_names, name, NULL, &id))
    return TRUE;
  gint component = GPOINTER_TO_INT (id);

  const gchar *address = muvex_node_get_attribute (node, "address");
  const gchar *port_s = muvex_node_get_attribute (node, "port");
  const gchar *proto_s = muvex_node_get_attribute (node, "protocol");
  const gchar *pref_s = muvex_node_get_attribute (node, "preference");
  const gchar *type_s = muvex_node_get_attribute (node, "type");
  const gchar *user = muvex_node_get_attribute (node, "username");
  const gchar *pass = muvex_node_get_attribute (node, "password");
  const gchar *network_s = muvex_node_get_attribute (node, "network");
  const gchar *gen_s = muvex_node_get_attribute (node, "generation");
  if (address == NULL || port_s == NULL || proto_s == NULL || pref_s == NULL || type_s == NULL || user == NULL
      || pass == NULL || network_s == NULL || gen_s == NULL)
    return FALSE;

  gint port = gint (_muvex_jingle_leading_long (port_s));
  MuvexJingleTransportProtocol proto;
  if (!strcmp (proto_s, "udp"))
    proto = MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP;
  else if (!strcmp (proto_s, "tcp"))
    {
      // Port 443 separates the two TCP spellings: "tcp" is refused there and "ssltcp" is accepted
      // nowhere else. Both are stored as plain TCP, so afterwards the port is what remains of the
      // difference.
      if (port == 443)
        return FALSE;
      proto = MUVEX_JINGLE_TRANSPORT_PROTOCOL_TCP;
    }
  else if (!strcmp (proto_s, "ssltcp"))
    {
      if (port != 443)
        return FALSE;
      proto = MUVEX_JINGLE_TRANSPORT_PROTOCOL_TCP;
    }
  else
    return FALSE;

  /* Saturated so that an absurd fraction cannot overflow the integer. */
  gdouble pref = g_ascii_strtod (pref_s, NULL) * 65536;
  // Written as a negated comparison so that NaN, which fails every ordering test, also ends up at
  // the minimum. "0.5" becomes 32768, while "40000" would give 2621440000 and is capped at
  // 2147483647 below.
  if (!(pref > G_MININT))
    pref = G_MININT;
  if (pref > G_MAXINT)
    pref = G_MAXINT;

  MuvexJingleCandidateType type;
  if (!strcmp (type_s, "local"))
    type = MUVEX_JINGLE_CANDIDATE_TYPE_LOCAL;
  else if (!strcmp (type_s, "stun"))
    type = MUVEX_JINGLE_CANDIDATE_TYPE_STUN;
  else if (!strcmp (type_s, "relay"))
    type = MUVEX_JINGLE_CANDIDATE_TYPE_RELAY;
  else
    return FALSE;

  // An explicit component attribute overrides the id found by name. With a name registered as 1
  // and component="2", the candidate gets component 2; the name must still be a known one.
  const gchar *component_s = muvex_node_get_attribute (node, "component");
  if (component_s != NULL)
    component = gint (_muvex_jingle_leading_long (component_s));

  *out = muvex_jingle_candidate_new (proto, type, NULL, component, address, port,
      gint (_muvex_jingle_leading_long (gen_s)), gint (pref), user, pass,
      gint (_muvex_jingle_leading_long (network_s)));
  return TRUE;
}

static void
google_parse_candidates (MuvexJingleTransportIface *obj, MuvexNode *node, GError **error)
{
  MuvexJingleTransportGoogle *self = (MuvexJingleTransportGoogle *) obj;
  GList *parsed = NULL;
  MuvexNodeIter it;
  MuvexNode *child;
  muvex_node_iter_init (&it, node, "candidate", NULL);
  while (muvex_node_iter_next (&it, &child))
    {
      MuvexJingleCandidate *c;
      // One invalid element discards the candidates parsed so far and reports an error. Nothing
      // has been emitted or stored by then, so remote_candidates stays as it was.
      if (!parse_one (self->priv, child, &c))
        {
          jingle_transport_free_candidates (parsed);
          _muvex_jingle_bad_request (error, "invalid candidate");
          return;
        }
      if (c != NULL)
        parsed = g_list_prepend (parsed, c);
    }
  // Prepending avoids walking the list for each element, and the reversal restores document order.
  parsed = g_list_reverse (parsed);
  // Handlers receive only the new batch, which is NULL when no candidate was kept. It joins
  // remote_candidates after they return, so a handler that asks for the remote list does not find
  // the batch there yet. The transport keeps ownership of it.
  g_signal_emit (self, new_candidates_signal, 0, parsed);
  self->priv->remote_candidates = g_list_concat (self->priv->remote_candidates, parsed);
}

// Searches the table by value, which takes a full walk in the worst case. If several names share
// the id, the one met first in hash order wins. The returned string belongs to the table.
static const gchar *
component_name (MuvexJingleTransportGooglePrivate *priv, gint component)
{
  GHashTableIter it;
  gpointer key, value;
  g_hash_table_iter_init (&it, priv->component_names);
  while (g_hash_table_iter_next (&it, &key, &value))
    if (GPOINTER_TO_INT (value) == component)
      return static_cast<const gchar *> (key);
  return NULL;
}

static void
transmit (MuvexJingleTransportGoogle *self, GList *candidates)
{
  MuvexJingleTransportGooglePrivate *priv = self->priv;
  /* Groups in the reverse order of their first candidate, candidates in
   * each group in reverse order. */
  GList *groups = NULL;
  // The group lists hold borrowed candidates, and a group's component is read from its first
  // member, so no group is ever empty. For candidates a1, b1, a2 with components 1, 2, 1, the
  // result is the group b1 followed by the group a2, a1.
  for (GList *l = candidates; l != NULL; l = l->next)
    {
      MuvexJingleCandidate *c = static_cast<MuvexJingleCandidate *> (l->data);
      GList *g;
      for (g = groups; g != NULL; g = g->next)
        {
          GList *members = static_cast<GList *> (g->data);
          if (static_cast<MuvexJingleCandidate *> (members->data)->component == c->component)
            break;
        }
      if (g != NULL)
        g->data = g_list_prepend (static_cast<GList *> (g->data), c);
      else
        groups = g_list_prepend (groups, g_list_prepend (NULL, c));
    }

  for (GList *g = groups; g != NULL; g = g->next)
    {
      GList *members = static_cast<GList *> (g->data);
      gint component = static_cast<MuvexJingleCandidate *> (members->data)->component;
      const gchar *name = component_name (priv, component);
      // Without a name the peer could not match the candidates to a component, so the group is
      // dropped before a message is created for it.
      if (name == NULL)
        {
          g_list_free (members);
          continue;
        }
      MuvexJingleSession *session = priv->props.content->session;
      MuvexNode *sess_node, *trans_node = NULL;
      MuvexStanza *msg
          = muvex_jingle_session_new_message (session, MUVEX_JINGLE_ACTION_TRANSPORT_INFO, &sess_node);
      // The content fills in trans_node, and the candidate elements are then added below it.
      muvex_jingle_content_produce_node (priv->props.content, sess_node, FALSE, TRUE, &trans_node);
      for (GList *l = members; l != NULL; l = l->next)
        {
          MuvexJingleCandidate *c = static_cast<MuvexJingleCandidate *> (l->data);
          gchar port[16], comp[16], pref[G_ASCII_DTOSTR_BUF_SIZE];
          g_snprintf (port, sizeof port, "%d", c->port);
          g_snprintf (comp, sizeof comp, "%d", c->component);
          /* With a point whatever the locale: the peer reads it so. */
          g_ascii_formatd (pref, sizeof pref, "%f", c->preference / 65536.0);
          const gchar *proto = "udp";
          // Reverses the folding done while parsing: a TCP relay on port 443 is written as
          // "ssltcp", other TCP candidates as "tcp".
          if (c->protocol == MUVEX_JINGLE_TRANSPORT_PROTOCOL_TCP)
            proto = (c->type == MUVEX_JINGLE_CANDIDATE_TYPE_RELAY && c->port == 443) ? "ssltcp" : "tcp";
          const gchar *type;
          switch (c->type)
            {
            case MUVEX_JINGLE_CANDIDATE_TYPE_LOCAL:
              type = "local";
              break;
            case MUVEX_JINGLE_CANDIDATE_TYPE_STUN:
              type = "stun";
              break;
            case MUVEX_JINGLE_CANDIDATE_TYPE_RELAY:
              type = "relay";
              break;
            default:
              g_assert_not_reached ();
            }
          MuvexNode *cn = muvex_node_add_child (trans_node, "candidate");
          // A NULL ends the argument list, so missing strings are replaced by empty ones. Network
          // and generation are written as constants, not taken from the candidate.
          muvex_node_set_attributes (cn, "address", c->address != NULL ? c->address : "", "port", port,
              "username", c->username != NULL ? c->username : "", "password",
              c->password != NULL ? c->password : "", "preference", pref, "protocol", proto, "type", type,
              "component", comp, "network", "0", "generation", "0", "name", name, NULL);
        }
      // Frees the group's list nodes only; the candidates still belong to local_candidates.
      g_list_free (members);
      muvex_jingle_session_send (session, msg);
    }
  g_list_free (groups);
}

static void
google_send_candidates (MuvexJingleTransportIface *obj, gboolean all)
{
  MuvexJingleTransportGoogle *self = (MuvexJingleTransportGoogle *) obj;
  // With all set, sending starts at the head of the local list and repeats candidates that went
  // out earlier. Either way nothing is pending afterwards, because the pending part is a tail of
  // that same list.
  GList *cands = all ? self->priv->local_candidates : self->priv->pending_candidates;
  if (cands == NULL)
    return;
  transmit (self, cands);
  self->priv->pending_candidates = NULL;
}

static void
google_new_local_candidates (MuvexJingleTransportIface *obj, GList *list)
{
  MuvexJingleTransportGooglePrivate *priv = ((MuvexJingleTransportGoogle *) obj)->priv;
  // Takes over the caller's list nodes. If something is already pending, the new nodes are
  // reachable from it through the joined chain; otherwise the pending pointer starts at the first
  // new node.
  priv->local_candidates = g_list_concat (priv->local_candidates, list);
  if (priv->pending_candidates == NULL)
    priv->pending_candidates = list;
}

static GList *
google_get_remote_candidates (MuvexJingleTransportIface *obj)
{
  // Hands out the live list, which the transport still owns and frees on dispose.
  return ((MuvexJingleTransportGoogle *) obj)->priv->remote_candidates;
}

static GList *
google_get_local_candidates (MuvexJingleTransportIface *obj)
{
  return ((MuvexJingleTransportGoogle *) obj)->priv->local_candidates;
}

static MuvexJingleTransportType
google_get_transport_type (MuvexJingleTransportIface *)
{
  return MUVEX_JINGLE_TRANSPORT_GOOGLE_P2P;
}

static void
transport_iface_init (gpointer g_iface, gpointer)
{
  MuvexJingleTransportIfaceClass *klass = static_cast<MuvexJingleTransportIfaceClass *> (g_iface);
  klass->parse_candidates = google_parse_candidates;
  klass->new_local_candidates = google_new_local_candidates;
  klass->send_candidates = google_send_candidates;
  klass->get_remote_candidates = google_get_remote_candidates;
  klass->get_local_candidates = google_get_local_candidates;
  klass->get_transport_type = google_get_transport_type;
}

void
jingle_transport_google_register (MuvexJingleFactory *factory)
{
  // The same type is registered under two keys, so either one leads to this transport.
  muvex_jingle_factory_register_transport (factory, "", MUVEX_TYPE_JINGLE_TRANSPORT_GOOGLE);
  muvex_jingle_factory_register_transport (
      factory, MUVEX_NS_GOOGLE_TRANSPORT_P2P, MUVEX_TYPE_JINGLE_TRANSPORT_GOOGLE);
}
