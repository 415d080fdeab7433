// The Jingle transport interface, its calling functions and the candidate
// record.
#include "muvex-internal.h"
#include "muvex-jingle-internal.h"

#include <cstdlib>

typedef MuvexJingleTransportIfaceClass MuvexJingleTransportIfaceInterface;

G_DEFINE_INTERFACE (MuvexJingleTransportIface, muvex_jingle_transport_iface, G_TYPE_OBJECT)

static void
muvex_jingle_transport_iface_default_init (MuvexJingleTransportIfaceClass *iface)
{
  g_object_interface_install_property (
      iface, g_param_spec_object ("content", "MuvexJingleContent object",
                 "Jingle content that's using this jingle transport object.", MUVEX_TYPE_JINGLE_CONTENT,
                 GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_interface_install_property (iface,
      g_param_spec_string ("transport-ns", "Transport namespace", "Namespace identifying the transport type.",
          NULL, GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_interface_install_property (iface,
      g_param_spec_uint ("state", "Connection state for the transport.",
          "Enum specifying the connection state of the transport.", MUVEX_JINGLE_TRANSPORT_STATE_DISCONNECTED,
          MUVEX_JINGLE_TRANSPORT_STATE_CONNECTED, MUVEX_JINGLE_TRANSPORT_STATE_DISCONNECTED,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
}

guint
_muvex_jingle_transport_install (GObjectClass *klass)
{
  g_object_class_install_property (klass, JINGLE_TRANSPORT_PROP_CONTENT,
      g_param_spec_object ("content", "MuvexJingleContent object",
          "Jingle content object using this transport.", MUVEX_TYPE_JINGLE_CONTENT,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (klass, JINGLE_TRANSPORT_PROP_TRANSPORT_NS,
      g_param_spec_string ("transport-ns", "Transport namespace", "Namespace identifying the transport type.",
          NULL, GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (klass, JINGLE_TRANSPORT_PROP_STATE,
      g_param_spec_uint ("state", "Connection state for the transport.",
          "Enum specifying the connection state of the transport.", MUVEX_JINGLE_TRANSPORT_STATE_DISCONNECTED,
          MUVEX_JINGLE_TRANSPORT_STATE_CONNECTED, MUVEX_JINGLE_TRANSPORT_STATE_DISCONNECTED,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  return g_signal_new ("new-candidates", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__POINTER, G_TYPE_NONE, 1, G_TYPE_POINTER);
}

void
_muvex_jingle_transport_get_property (
    GObject *object, MuvexJingleTransportProps *props, guint property_id, GValue *value, GParamSpec *pspec)
{
  switch (property_id)
    {
    case JINGLE_TRANSPORT_PROP_CONTENT:
      g_value_set_object (value, props->content);
      break;
    case JINGLE_TRANSPORT_PROP_TRANSPORT_NS:
      g_value_set_string (value, props->transport_ns);
      break;
    case JINGLE_TRANSPORT_PROP_STATE:
      g_value_set_uint (value, props->state);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

void
_muvex_jingle_transport_set_property (GObject *object, MuvexJingleTransportProps *props, guint property_id,
    const GValue *value, GParamSpec *pspec)
{
  switch (property_id)
    {
    case JINGLE_TRANSPORT_PROP_CONTENT:
      /* Borrowed: the content owns its transport. */
      props->content = MUVEX_JINGLE_CONTENT (g_value_get_object (value));
      break;
    case JINGLE_TRANSPORT_PROP_TRANSPORT_NS:
      g_free (props->transport_ns);
      props->transport_ns = g_value_dup_string (value);
      break;
    case JINGLE_TRANSPORT_PROP_STATE:
      props->state = MuvexJingleTransportState (g_value_get_uint (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

MuvexJingleTransportIface *
muvex_jingle_transport_iface_new (GType type, MuvexJingleContent *content, const gchar *transport_ns)
{
  g_return_val_if_fail (g_type_is_a (type, MUVEX_TYPE_JINGLE_TRANSPORT_IFACE), NULL);
  return MUVEX_JINGLE_TRANSPORT_IFACE (
      g_object_new (type, "content", content, "transport-ns", transport_ns, NULL));
}

#define IFACE(self) MUVEX_JINGLE_TRANSPORT_IFACE_GET_CLASS (self)

void
muvex_jingle_transport_iface_parse_candidates (
    MuvexJingleTransportIface *self, MuvexNode *node, GError **error)
{
  void (*virtual_method) (MuvexJingleTransportIface *, MuvexNode *, GError **)
      = IFACE (self)->parse_candidates;
  g_return_if_fail (virtual_method != NULL);
  virtual_method (self, node, error);
}

void
muvex_jingle_transport_iface_new_local_candidates (MuvexJingleTransportIface *self, GList *candidates)
{
  void (*virtual_method) (MuvexJingleTransportIface *, GList *) = IFACE (self)->new_local_candidates;
  g_return_if_fail (virtual_method != NULL);
  virtual_method (self, candidates);
}

void
muvex_jingle_transport_iface_inject_candidates (MuvexJingleTransportIface *self, MuvexNode *transport_node)
{
  void (*virtual_method) (MuvexJingleTransportIface *, MuvexNode *) = IFACE (self)->inject_candidates;
  if (virtual_method != NULL)
    virtual_method (self, transport_node);
}

void
muvex_jingle_transport_iface_send_candidates (MuvexJingleTransportIface *self, gboolean all)
{
  void (*virtual_method) (MuvexJingleTransportIface *, gboolean) = IFACE (self)->send_candidates;
  if (virtual_method != NULL)
    virtual_method (self, all);
}

gboolean
muvex_jingle_transport_iface_can_accept (MuvexJingleTransportIface *self)
{
  guint state = 0;
  g_object_get (self, "state", &state, NULL);
  if (state != MUVEX_JINGLE_TRANSPORT_STATE_CONNECTED)
    return FALSE;
  gboolean (*virtual_method) (MuvexJingleTransportIface *) = IFACE (self)->can_accept;
  return virtual_method != NULL ? virtual_method (self) : TRUE;
}

GList *
muvex_jingle_transport_iface_get_remote_candidates (MuvexJingleTransportIface *self)
{
  GList *(*virtual_method) (MuvexJingleTransportIface *) = IFACE (self)->get_remote_candidates;
  g_return_val_if_fail (virtual_method != NULL, NULL);
  return virtual_method (self);
}

GList *
muvex_jingle_transport_iface_get_local_candidates (MuvexJingleTransportIface *self)
{
  GList *(*virtual_method) (MuvexJingleTransportIface *) = IFACE (self)->get_local_candidates;
  g_return_val_if_fail (virtual_method != NULL, NULL);
  return virtual_method (self);
}

gboolean
jingle_transport_get_credentials (MuvexJingleTransportIface *self, gchar **ufrag, gchar **pwd)
{
  gboolean (*virtual_method) (MuvexJingleTransportIface *, gchar **, gchar **)
      = IFACE (self)->get_credentials;
  return virtual_method != NULL ? virtual_method (self, ufrag, pwd) : FALSE;
}

MuvexJingleTransportType
muvex_jingle_transport_iface_get_transport_type (MuvexJingleTransportIface *self)
{
  MuvexJingleTransportType (*virtual_method) (MuvexJingleTransportIface *) = IFACE (self)->get_transport_type;
  g_return_val_if_fail (virtual_method != NULL, MUVEX_JINGLE_TRANSPORT_UNKNOWN);
  return virtual_method (self);
}

MuvexJingleCandidate *
muvex_jingle_candidate_new (MuvexJingleTransportProtocol protocol, MuvexJingleCandidateType type,
    const gchar *id, gint component, const gchar *address, gint port, gint generation, gint preference,
    const gchar *username, const gchar *password, gint network)
{
  MuvexJingleCandidate *c = g_slice_new0 (MuvexJingleCandidate);
  c->protocol = protocol;
  c->type = type;
  c->id = g_strdup (id);
  c->address = g_strdup (address);
  c->port = port;
  c->component = component;
  c->generation = generation;
  c->preference = preference;
  c->username = g_strdup (username);
  c->password = g_strdup (password);
  c->network = network;
  return c;
}

void
muvex_jingle_candidate_free (MuvexJingleCandidate *c)
{
  if (c == NULL)
    return;
  g_free (c->id);
  g_free (c->address);
  g_free (c->username);
  muvex_free_secret (c->password);
  g_slice_free (MuvexJingleCandidate, c);
}

void
jingle_transport_free_candidates (GList *candidates)
{
  g_list_free_full (candidates, (GDestroyNotify) muvex_jingle_candidate_free);
}

void
_muvex_jingle_bad_request (GError **error, const gchar *format, ...)
{
  if (error == NULL)
    return;
  va_list ap;
  va_start (ap, format);
  gchar *message = g_strdup_vprintf (format, ap);
  va_end (ap);
  g_set_error_literal (error, MUVEX_XMPP_ERROR, MUVEX_XMPP_ERROR_BAD_REQUEST, message);
  g_free (message);
}

glong
_muvex_jingle_leading_long (const gchar *s)
{
  return s != NULL ? strtol (s, NULL, 10) : 0;
}
