// The ICE-UDP transport: candidates with the ufrag and pwd of their
// transport element.
#include "muvex-jingle-internal.h"

#include <cstdlib>
#include <cstring>

// Carries UDP candidates whose username and password are written on the enclosing transport
// element. Parsing skips unusable candidates, remembers the peer's credentials, announces the
// usable ones by signal and then appends them to the remote list. Local candidates are kept in one
// owned list, with a pending pointer moving along it as they are sent. Since one transport element
// has room for a single ufrag, sending takes one run of candidates with equal usernames per
// message and repeats until nothing is pending.
typedef struct _MuvexJingleTransportIceUdpPrivate MuvexJingleTransportIceUdpPrivate;
struct _MuvexJingleTransportIceUdpPrivate {
  MuvexJingleTransportProps props;
  GList *local_candidates;
  // A cursor into local_candidates, not a list of its own. Injection advances it node by node.
  GList *pending_candidates;
  GList *remote_candidates;
  // Credentials taken from the peer's transport element, not the local ones. Both stay NULL until
  // a usable candidate has been parsed.
  gchar *ufrag;
  gchar *pwd;
  guint id_sequence;
  gboolean dispose_has_run;
};

struct _MuvexJingleTransportIceUdp {
  GObject parent;
  MuvexJingleTransportIceUdpPrivate *priv;
};

typedef struct {
  GObjectClass parent_class;
} MuvexJingleTransportIceUdpClass;

static void transport_iface_init (gpointer g_iface, gpointer iface_data);

G_DEFINE_TYPE_WITH_CODE (MuvexJingleTransportIceUdp, muvex_jingle_transport_iceudp, G_TYPE_OBJECT,
    G_ADD_PRIVATE (MuvexJingleTransportIceUdp)
        G_IMPLEMENT_INTERFACE (MUVEX_TYPE_JINGLE_TRANSPORT_IFACE, transport_iface_init))

static guint new_candidates_signal;

#define ICE(obj) ((MuvexJingleTransportIceUdp *) (obj))

static void
muvex_jingle_transport_iceudp_init (MuvexJingleTransportIceUdp *self)
{
  self->priv = static_cast<MuvexJingleTransportIceUdpPrivate *> (
      muvex_jingle_transport_iceudp_get_instance_private (self));
  // Ids written to candidate elements count up from 1 for the lifetime of this transport.
  self->priv->id_sequence = 1;
}

static void
iceudp_dispose (GObject *object)
{
  MuvexJingleTransportIceUdpPrivate *priv = ICE (object)->priv;
  if (!priv->dispose_has_run)
    {
      priv->dispose_has_run = TRUE;
      jingle_transport_free_candidates (priv->remote_candidates);
      priv->remote_candidates = NULL;
      jingle_transport_free_candidates (priv->local_candidates);
      priv->local_candidates = NULL;
      // The cursor pointed into the list freed just above, so it must not outlive it.
      priv->pending_candidates = NULL;
      g_clear_pointer (&priv->ufrag, g_free);
      g_clear_pointer (&priv->pwd, g_free);
      g_clear_pointer (&priv->props.transport_ns, g_free);
    }
  G_OBJECT_CLASS (muvex_jingle_transport_iceudp_parent_class)->dispose (object);
}

static void
iceudp_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  _muvex_jingle_transport_get_property (object, &ICE (object)->priv->props, property_id, value, pspec);
}

static void
iceudp_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  _muvex_jingle_transport_set_property (object, &ICE (object)->priv->props, property_id, value, pspec);
}

static void
muvex_jingle_transport_iceudp_class_init (MuvexJingleTransportIceUdpClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = iceudp_get_property;
  object_class->set_property = iceudp_set_property;
  object_class->dispose = iceudp_dispose;
  new_candidates_signal = _muvex_jingle_transport_install (object_class);
}

static void
iceudp_parse_candidates (MuvexJingleTransportIface *obj, MuvexNode *node, GError **error)
{
  MuvexJingleTransportIceUdpPrivate *priv = ICE (obj)->priv;
  const gchar *ufrag = muvex_node_get_attribute (node, "ufrag");
  const gchar *pwd = muvex_node_get_attribute (node, "pwd");
  GList *parsed = NULL;
  // Tells an element without candidates, which is accepted silently and emits nothing, from one
  // whose candidates were all unusable, which is an error.
  gboolean any = FALSE;
  MuvexNodeIter it;
  MuvexNode *child;
  muvex_node_iter_init (&it, node, "candidate", NULL);
  while (muvex_node_iter_next (&it, &child))
    {
      any = TRUE;
      const gchar *foundation = muvex_node_get_attribute (child, "foundation");
      const gchar *ip = muvex_node_get_attribute (child, "ip");
      const gchar *port = muvex_node_get_attribute (child, "port");
      const gchar *proto = muvex_node_get_attribute (child, "protocol");
      const gchar *priority = muvex_node_get_attribute (child, "priority");
      const gchar *type_s = muvex_node_get_attribute (child, "type");
      const gchar *network = muvex_node_get_attribute (child, "network");
      const gchar *gen = muvex_node_get_attribute (child, "generation");
      const gchar *component = muvex_node_get_attribute (child, "component");
      // An incomplete or non-UDP candidate is skipped and does not fail the batch. The ufrag and
      // pwd come from the parent element, so if either is missing there, no candidate in it can be
      // used.
      if (foundation == NULL || ip == NULL || port == NULL || muvex_strdiff (proto, "udp") || priority == NULL
          || type_s == NULL || ufrag == NULL || pwd == NULL || network == NULL || gen == NULL
          || component == NULL)
        continue;
      MuvexJingleCandidateType type;
      if (!strcmp (type_s, "host"))
        type = MUVEX_JINGLE_CANDIDATE_TYPE_LOCAL;
      else if (!strcmp (type_s, "srflx") || !strcmp (type_s, "prflx"))
        type = MUVEX_JINGLE_CANDIDATE_TYPE_STUN;
      else if (!strcmp (type_s, "relay"))
        type = MUVEX_JINGLE_CANDIDATE_TYPE_RELAY;
      else
        continue;
      gdouble pref = g_ascii_strtod (priority, NULL);
      // Clamps before the conversion to gint, where an out-of-range double would be undefined; the
      // negated test catches NaN too. "2130706431" passes unchanged, while "4294967295" becomes
      // 2147483647.
      if (!(pref > G_MININT))
        pref = G_MININT;
      if (pref > G_MAXINT)
        pref = G_MAXINT;
      // The stored strings are replaced only when they differ. Pointers handed out by
      // iceudp_get_credentials therefore survive a repeat of the same credentials, but not a
      // change.
      if (muvex_strdiff (priv->ufrag, ufrag))
        {
          g_free (priv->ufrag);
          priv->ufrag = g_strdup (ufrag);
        }
      if (muvex_strdiff (priv->pwd, pwd))
        {
          g_free (priv->pwd);
          priv->pwd = g_strdup (pwd);
        }
      // The foundation is passed in the position where the Google transport passes NULL.
      parsed = g_list_prepend (
          parsed, muvex_jingle_candidate_new (MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP, type, foundation,
                      gint (_muvex_jingle_leading_long (component)), ip,
                      gint (_muvex_jingle_leading_long (port)), gint (_muvex_jingle_leading_long (gen)),
                      gint (pref), ufrag, pwd, gint (_muvex_jingle_leading_long (network))));
    }
  if (!any)
    return;
  if (parsed == NULL)
    {
      _muvex_jingle_bad_request (error, "could not parse any of the given candidates");
      return;
    }
  parsed = g_list_reverse (parsed);
  // Emitted with the new batch alone, before it is joined to the remote list. Handlers must not
  // free it, as the list is stored right afterwards.
  g_signal_emit (obj, new_candidates_signal, 0, parsed);
  priv->remote_candidates = g_list_concat (priv->remote_candidates, parsed);
}

// Writes one run of pending candidates with the same username and moves the cursor past it.
// Usernames A, A, B, A take three calls: two candidates, then one, then one. Callers that want
// everything sent must call again until nothing is pending, as iceudp_send_candidates does.
static void
iceudp_inject_candidates (MuvexJingleTransportIface *obj, MuvexNode *transport_node)
{
  MuvexJingleTransportIceUdpPrivate *priv = ICE (obj)->priv;
  const gchar *username = NULL;
  gboolean first = TRUE;
  for (; priv->pending_candidates != NULL; priv->pending_candidates = priv->pending_candidates->next)
    {
      MuvexJingleCandidate *c = static_cast<MuvexJingleCandidate *> (priv->pending_candidates->data);
      // A separate flag is needed because NULL is a possible username and cannot stand for "not
      // set yet". The first candidate is always consumed, so every call with pending candidates
      // makes progress.
      if (first)
        {
          username = c->username;
          first = FALSE;
        }
      else if (muvex_strdiff (username, c->username))
        break;

      // The number is taken before the checks below, so a skipped candidate leaves a gap: if the
      // second of three is TCP, ids 1 and 3 are written.
      guint id = priv->id_sequence++;
      if (c->protocol != MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP)
        continue;
      const gchar *type;
      switch (c->type)
        {
        case MUVEX_JINGLE_CANDIDATE_TYPE_LOCAL:
          type = "host";
          break;
        case MUVEX_JINGLE_CANDIDATE_TYPE_STUN:
          type = "srflx";
          break;
        case MUVEX_JINGLE_CANDIDATE_TYPE_RELAY:
          type = "relay";
          break;
        default:
          // Continues the for loop, not the switch, so the cursor still moves past a candidate of
          // another type.
          continue;
        }
      if (c->username != NULL)
        muvex_node_set_attribute (transport_node, "ufrag", c->username);
      if (c->password != NULL)
        muvex_node_set_attribute (transport_node, "pwd", c->password);
      gchar port[16], prio[16], comp[16], ids[16];
      g_snprintf (port, sizeof port, "%d", c->port);
      g_snprintf (prio, sizeof prio, "%d", c->preference);
      g_snprintf (comp, sizeof comp, "%d", c->component);
      g_snprintf (ids, sizeof ids, "%u", id);
      MuvexNode *cn = muvex_node_add_child (transport_node, "candidate");
      // Here foundation comes from the candidate's own id field, while the id attribute is the
      // sequence number taken above.
      muvex_node_set_attributes (cn, "ip", c->address != NULL ? c->address : "", "port", port, "priority",
          prio, "protocol", "udp", "type", type, "component", comp, "foundation", c->id != NULL ? c->id : "",
          "id", ids, "network", "0", "generation", "0", NULL);
    }
}

// The flag is ignored: only pending candidates are sent, whatever the caller asks for. The loop
// ends because injection moves the shared cursor forward in each round.
static void
iceudp_send_candidates (MuvexJingleTransportIface *obj, gboolean)
{
  MuvexJingleTransportIceUdpPrivate *priv = ICE (obj)->priv;
  while (priv->pending_candidates != NULL)
    {
      MuvexJingleSession *session = priv->props.content->session;
      MuvexNode *sess_node, *trans_node = NULL;
      MuvexStanza *msg
          = muvex_jingle_session_new_message (session, MUVEX_JINGLE_ACTION_TRANSPORT_INFO, &sess_node);
      muvex_jingle_content_produce_node (priv->props.content, sess_node, FALSE, TRUE, &trans_node);
      iceudp_inject_candidates (obj, trans_node);
      muvex_jingle_session_send (session, msg);
    }
}

static void
iceudp_new_local_candidates (MuvexJingleTransportIface *obj, GList *list)
{
  MuvexJingleTransportIceUdpPrivate *priv = ICE (obj)->priv;
  // The concatenation makes the new nodes part of the owned list, so a cursor still inside it will
  // reach them. It needs setting only when everything before them has been consumed.
  priv->local_candidates = g_list_concat (priv->local_candidates, list);
  if (priv->pending_candidates == NULL)
    priv->pending_candidates = list;
}

static GList *
iceudp_get_remote_candidates (MuvexJingleTransportIface *obj)
{
  return ICE (obj)->priv->remote_candidates;
}

static GList *
iceudp_get_local_candidates (MuvexJingleTransportIface *obj)
{
  return ICE (obj)->priv->local_candidates;
}

// Succeeds only when both credentials are known; otherwise the outputs are left untouched. Either
// output may be NULL if it is not wanted. The strings remain owned by the transport and may be
// freed by a later parse or by dispose, so a caller that keeps them needs a copy.
static gboolean
iceudp_get_credentials (MuvexJingleTransportIface *obj, gchar **ufrag, gchar **pwd)
{
  MuvexJingleTransportIceUdpPrivate *priv = ICE (obj)->priv;
  if (priv->ufrag == NULL || priv->pwd == NULL)
    return FALSE;
  if (ufrag != NULL)
    *ufrag = priv->ufrag;
  if (pwd != NULL)
    *pwd = priv->pwd;
  return TRUE;
}

static MuvexJingleTransportType
iceudp_get_transport_type (MuvexJingleTransportIface *)
{
  return MUVEX_JINGLE_TRANSPORT_ICE_UDP;
}

static void
transport_iface_init (gpointer g_iface, gpointer)
{
  MuvexJingleTransportIfaceClass *klass = static_cast<MuvexJingleTransportIfaceClass *> (g_iface);
  klass->parse_candidates = iceudp_parse_candidates;
  klass->new_local_candidates = iceudp_new_local_candidates;
  // Also reachable through the interface, so pending candidates can be placed in a transport node
  // that the caller is building. One such call takes a single username run.
  klass->inject_candidates = iceudp_inject_candidates;
  klass->send_candidates = iceudp_send_candidates;
  klass->get_remote_candidates = iceudp_get_remote_candidates;
  klass->get_local_candidates = iceudp_get_local_candidates;
  klass->get_credentials = iceudp_get_credentials;
  klass->get_transport_type = iceudp_get_transport_type;
}

void
jingle_transport_iceudp_register (MuvexJingleFactory *factory)
{
  muvex_jingle_factory_register_transport (
      factory, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP, MUVEX_TYPE_JINGLE_TRANSPORT_ICEUDP);
}
