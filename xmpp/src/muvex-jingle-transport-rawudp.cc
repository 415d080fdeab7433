// The raw UDP transport: one list of candidates each way, carried in the
// offer and the answer.
#include "muvex-jingle-internal.h"

typedef struct _MuvexJingleTransportRawUdpPrivate MuvexJingleTransportRawUdpPrivate;
struct _MuvexJingleTransportRawUdpPrivate {
  MuvexJingleTransportProps props;
  GList *local_candidates;
  GList *remote_candidates;
  gboolean dispose_has_run;
};

struct _MuvexJingleTransportRawUdp {
  GObject parent;
  MuvexJingleTransportRawUdpPrivate *priv;
};

typedef struct {
  GObjectClass parent_class;
} MuvexJingleTransportRawUdpClass;

static void transport_iface_init (gpointer g_iface, gpointer iface_data);

G_DEFINE_TYPE_WITH_CODE (MuvexJingleTransportRawUdp, muvex_jingle_transport_rawudp, G_TYPE_OBJECT,
    G_ADD_PRIVATE (MuvexJingleTransportRawUdp)
        G_IMPLEMENT_INTERFACE (MUVEX_TYPE_JINGLE_TRANSPORT_IFACE, transport_iface_init))

static guint new_candidates_signal;

#define RAW(obj) ((MuvexJingleTransportRawUdp *) (obj))

static void
muvex_jingle_transport_rawudp_init (MuvexJingleTransportRawUdp *self)
{
  self->priv = static_cast<MuvexJingleTransportRawUdpPrivate *> (
      muvex_jingle_transport_rawudp_get_instance_private (self));
}

static void
rawudp_dispose (GObject *object)
{
  MuvexJingleTransportRawUdpPrivate *priv = RAW (object)->priv;
  if (!priv->dispose_has_run)
    {
      priv->dispose_has_run = TRUE;
      jingle_transport_free_candidates (priv->remote_candidates);
      priv->remote_candidates = NULL;
      jingle_transport_free_candidates (priv->local_candidates);
      priv->local_candidates = NULL;
      g_clear_pointer (&priv->props.transport_ns, g_free);
    }
  G_OBJECT_CLASS (muvex_jingle_transport_rawudp_parent_class)->dispose (object);
}

static void
rawudp_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  _muvex_jingle_transport_get_property (object, &RAW (object)->priv->props, property_id, value, pspec);
}

static void
rawudp_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  _muvex_jingle_transport_set_property (object, &RAW (object)->priv->props, property_id, value, pspec);
}

static void
muvex_jingle_transport_rawudp_class_init (MuvexJingleTransportRawUdpClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = rawudp_get_property;
  object_class->set_property = rawudp_set_property;
  object_class->dispose = rawudp_dispose;
  new_candidates_signal = _muvex_jingle_transport_install (object_class);
}

static void
rawudp_parse_candidates (MuvexJingleTransportIface *obj, MuvexNode *node, GError **error)
{
  MuvexJingleTransportRawUdpPrivate *priv = RAW (obj)->priv;
  if (priv->remote_candidates != NULL)
    return;
  GList *parsed = NULL;
  MuvexNodeIter it;
  MuvexNode *child;
  muvex_node_iter_init (&it, node, "candidate", NULL);
  while (muvex_node_iter_next (&it, &child))
    {
      const gchar *comp_s = muvex_node_get_attribute (child, "component");
      glong component = comp_s != NULL ? _muvex_jingle_leading_long (comp_s) : 1;
      if (component != 1 && component != 2)
        continue;
      const gchar *id = muvex_node_get_attribute (child, "id");
      const gchar *ip = muvex_node_get_attribute (child, "ip");
      const gchar *port = muvex_node_get_attribute (child, "port");
      const gchar *gen = muvex_node_get_attribute (child, "generation");
      if (id == NULL || ip == NULL || port == NULL || gen == NULL)
        {
          jingle_transport_free_candidates (parsed);
          _muvex_jingle_bad_request (error, "invalid candidate");
          return;
        }
      parsed = g_list_prepend (parsed,
          muvex_jingle_candidate_new (MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP, MUVEX_JINGLE_CANDIDATE_TYPE_LOCAL,
              id, gint (component), ip, gint (_muvex_jingle_leading_long (port)),
              gint (_muvex_jingle_leading_long (gen)), 1, NULL, NULL, 0));
    }
  parsed = g_list_reverse (parsed);
  g_signal_emit (obj, new_candidates_signal, 0, parsed);
  priv->remote_candidates = parsed;
}

static void
rawudp_inject_candidates (MuvexJingleTransportIface *obj, MuvexNode *transport_node)
{
  MuvexJingleTransportRawUdpPrivate *priv = RAW (obj)->priv;
  g_assert (priv->local_candidates != NULL);
  for (GList *l = priv->local_candidates; l != NULL; l = l->next)
    {
      MuvexJingleCandidate *c = static_cast<MuvexJingleCandidate *> (l->data);
      gchar port[16], comp[16];
      g_snprintf (port, sizeof port, "%d", c->port);
      g_snprintf (comp, sizeof comp, "%d", c->component);
      MuvexNode *cn = muvex_node_add_child (transport_node, "candidate");
      muvex_node_set_attributes (cn, "ip", c->address != NULL ? c->address : "", "port", port, "generation",
          "0", "id", c->id != NULL ? c->id : "", "component", comp, NULL);
    }
}

static void
rawudp_new_local_candidates (MuvexJingleTransportIface *obj, GList *list)
{
  MuvexJingleTransportRawUdpPrivate *priv = RAW (obj)->priv;
  if (priv->local_candidates != NULL)
    {
      jingle_transport_free_candidates (list);
      return;
    }
  priv->local_candidates = list;
}

static gboolean
rawudp_can_accept (MuvexJingleTransportIface *obj)
{
  return RAW (obj)->priv->local_candidates != NULL;
}

static GList *
rawudp_get_remote_candidates (MuvexJingleTransportIface *obj)
{
  return RAW (obj)->priv->remote_candidates;
}

static GList *
rawudp_get_local_candidates (MuvexJingleTransportIface *obj)
{
  return RAW (obj)->priv->local_candidates;
}

static MuvexJingleTransportType
rawudp_get_transport_type (MuvexJingleTransportIface *)
{
  return MUVEX_JINGLE_TRANSPORT_RAW_UDP;
}

static void
transport_iface_init (gpointer g_iface, gpointer)
{
  MuvexJingleTransportIfaceClass *klass = static_cast<MuvexJingleTransportIfaceClass *> (g_iface);
  klass->parse_candidates = rawudp_parse_candidates;
  klass->new_local_candidates = rawudp_new_local_candidates;
  klass->inject_candidates = rawudp_inject_candidates;
  klass->can_accept = rawudp_can_accept;
  klass->get_remote_candidates = rawudp_get_remote_candidates;
  klass->get_local_candidates = rawudp_get_local_candidates;
  klass->get_transport_type = rawudp_get_transport_type;
}

void
jingle_transport_rawudp_register (MuvexJingleFactory *factory)
{
  muvex_jingle_factory_register_transport (
      factory, MUVEX_NS_JINGLE_TRANSPORT_RAWUDP, MUVEX_TYPE_JINGLE_TRANSPORT_RAWUDP);
}
