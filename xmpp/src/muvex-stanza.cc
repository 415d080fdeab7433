// MuvexStanza: building, classifying and answering stanzas.
#include "muvex/muvex-stanza.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

namespace {

// Ties a stanza type to the element name and namespace that identify it on the wire. ns_q holds
// the quark form of ns, which muvex_stanza_get_type_info compares with the namespace of a node.
struct StanzaTypeName {
  MuvexStanzaType type;
  const gchar *name;
  const gchar *ns;
  GQuark ns_q;
};

// Indexed directly by MuvexStanzaType, so the rows must keep the order of the enum. NONE and
// UNKNOWN carry no name and enclose the rows that a lookup searches. The table is not const
// because class_init fills in ns_q.
StanzaTypeName type_names[NUM_MUVEX_STANZA_TYPE] = {
  { MUVEX_STANZA_TYPE_NONE, NULL, NULL, 0 },
  { MUVEX_STANZA_TYPE_MESSAGE, "message", MUVEX_NS_CLIENT, 0 },
  { MUVEX_STANZA_TYPE_PRESENCE, "presence", MUVEX_NS_CLIENT, 0 },
  { MUVEX_STANZA_TYPE_IQ, "iq", MUVEX_NS_CLIENT, 0 },
  { MUVEX_STANZA_TYPE_STREAM, "stream", MUVEX_NS_STREAM, 0 },
  { MUVEX_STANZA_TYPE_STREAM_FEATURES, "features", MUVEX_NS_STREAM, 0 },
  { MUVEX_STANZA_TYPE_AUTH, "auth", MUVEX_NS_SASL, 0 },
  { MUVEX_STANZA_TYPE_CHALLENGE, "challenge", MUVEX_NS_SASL, 0 },
  { MUVEX_STANZA_TYPE_RESPONSE, "response", MUVEX_NS_SASL, 0 },
  { MUVEX_STANZA_TYPE_SUCCESS, "success", MUVEX_NS_SASL, 0 },
  { MUVEX_STANZA_TYPE_FAILURE, "failure", MUVEX_NS_SASL, 0 },
  { MUVEX_STANZA_TYPE_STREAM_ERROR, "error", MUVEX_NS_STREAM, 0 },
  { MUVEX_STANZA_TYPE_UNKNOWN, NULL, NULL, 0 },
};

// Here type is the one stanza type that may carry the sub-type. MUVEX_STANZA_TYPE_NONE means no
// restriction, as for "error", which fits a message, a presence or an iq alike.
struct StanzaSubTypeName {
  MuvexStanzaSubType sub_type;
  const gchar *name;
  MuvexStanzaType type;
};

// Indexed by enum value too, so the order of rows matters. A NULL name means that no "type"
// attribute is written, which is how an available presence goes out.
const StanzaSubTypeName sub_type_names[NUM_MUVEX_STANZA_SUB_TYPE] = {
  { MUVEX_STANZA_SUB_TYPE_NONE, NULL, MUVEX_STANZA_TYPE_NONE },
  { MUVEX_STANZA_SUB_TYPE_AVAILABLE, NULL, MUVEX_STANZA_TYPE_PRESENCE },
  { MUVEX_STANZA_SUB_TYPE_NORMAL, "normal", MUVEX_STANZA_TYPE_NONE },
  { MUVEX_STANZA_SUB_TYPE_CHAT, "chat", MUVEX_STANZA_TYPE_MESSAGE },
  { MUVEX_STANZA_SUB_TYPE_GROUPCHAT, "groupchat", MUVEX_STANZA_TYPE_MESSAGE },
  { MUVEX_STANZA_SUB_TYPE_HEADLINE, "headline", MUVEX_STANZA_TYPE_MESSAGE },
  { MUVEX_STANZA_SUB_TYPE_UNAVAILABLE, "unavailable", MUVEX_STANZA_TYPE_PRESENCE },
  { MUVEX_STANZA_SUB_TYPE_PROBE, "probe", MUVEX_STANZA_TYPE_PRESENCE },
  { MUVEX_STANZA_SUB_TYPE_SUBSCRIBE, "subscribe", MUVEX_STANZA_TYPE_PRESENCE },
  { MUVEX_STANZA_SUB_TYPE_UNSUBSCRIBE, "unsubscribe", MUVEX_STANZA_TYPE_PRESENCE },
  { MUVEX_STANZA_SUB_TYPE_SUBSCRIBED, "subscribed", MUVEX_STANZA_TYPE_PRESENCE },
  { MUVEX_STANZA_SUB_TYPE_UNSUBSCRIBED, "unsubscribed", MUVEX_STANZA_TYPE_PRESENCE },
  { MUVEX_STANZA_SUB_TYPE_GET, "get", MUVEX_STANZA_TYPE_IQ },
  { MUVEX_STANZA_SUB_TYPE_SET, "set", MUVEX_STANZA_TYPE_IQ },
  { MUVEX_STANZA_SUB_TYPE_RESULT, "result", MUVEX_STANZA_TYPE_IQ },
  { MUVEX_STANZA_SUB_TYPE_ERROR, "error", MUVEX_STANZA_TYPE_NONE },
  { MUVEX_STANZA_SUB_TYPE_UNKNOWN, NULL, MUVEX_STANZA_TYPE_UNKNOWN },
};

// Refuses a sub-type that does not belong on the stanza type. "chat" is tied to MESSAGE, so with
// an IQ it logs a critical and returns FALSE, while "error" is tied to NONE and passes. The range
// of sub_type is not checked here: muvex_stanza_build_va does that before it calls.
gboolean
check_sub_type (MuvexStanzaType type, MuvexStanzaSubType sub_type)
{
  g_return_val_if_fail (type > MUVEX_STANZA_TYPE_NONE && type < NUM_MUVEX_STANZA_TYPE, FALSE);
  // With UNKNOWN ruled out as a type, the UNKNOWN sub-type can never match, since its row asks for
  // exactly that type, and it is refused below.
  g_return_val_if_fail (type != MUVEX_STANZA_TYPE_UNKNOWN, FALSE);

  const StanzaSubTypeName *st = &sub_type_names[sub_type];
  if (st->type != MUVEX_STANZA_TYPE_NONE && st->type != type)
    {
      g_critical ("Stanza sub-type '%s' may only be used with stanzas of "
                  "type '%s', not of type '%s'",
          st->name, type_names[st->type].name, type_names[type].name);
      g_critical ("file %s: line %d (%s): should not be reached", "muvex-stanza", __LINE__, "check_sub_type");
      return FALSE;
    }
  return TRUE;
}

} // namespace

struct _MuvexStanzaPrivate {
  // Both contacts are owned references and stay NULL until a setter runs. They live beside the
  // "from" and "to" attributes: setting a contact does not change the attribute.
  MuvexContact *from_contact;
  MuvexContact *to_contact;
  // GObject may run dispose more than once on an object; this flag lets the body run a single
  // time.
  gboolean dispose_has_run;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexStanza, muvex_stanza, MUVEX_TYPE_NODE_TREE)

static void
muvex_stanza_init (MuvexStanza *self)
{
  // GObject zeroes the private block, so the contacts start as NULL and the flag as FALSE without
  // further code.
  self->priv = static_cast<MuvexStanzaPrivate *> (muvex_stanza_get_instance_private (self));
}

/* GObject runs the virtual functions below on stanzas only, one stanza at
 * a time for each received from a peer: their casts are not checked. */
static void
muvex_stanza_dispose (GObject *object)
{
  MuvexStanza *self = reinterpret_cast<MuvexStanza *> (object);

  if (self->priv->dispose_has_run)
    return;
  self->priv->dispose_has_run = TRUE;

  static_cast<GObjectClass *> (muvex_stanza_parent_class)->dispose (object);
}

// The contacts are released here and not in dispose, so their getters still answer for a stanza
// that has been disposed but is still referenced.
static void
muvex_stanza_finalize (GObject *object)
{
  MuvexStanza *self = reinterpret_cast<MuvexStanza *> (object);

  g_clear_object (&self->priv->from_contact);
  g_clear_object (&self->priv->to_contact);

  static_cast<GObjectClass *> (muvex_stanza_parent_class)->finalize (object);
}

static void
muvex_stanza_class_init (MuvexStanzaClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);

  object_class->dispose = muvex_stanza_dispose;
  object_class->finalize = muvex_stanza_finalize;

  // Runs before the first stanza exists, so muvex_stanza_get_type_info, which insists on a stanza,
  // finds ns_q filled in. g_quark_from_static_string keeps the pointer it is given, so each ns
  // must stay a string literal.
  for (guint i = 1; i < MUVEX_STANZA_TYPE_UNKNOWN; i++)
    type_names[i].ns_q = g_quark_from_static_string (type_names[i].ns);
}

extern "C" {

// Accepts names outside the table as well, such as the "starttls" element that the TLS connector
// sends; muvex_stanza_get_type_info reports those as UNKNOWN.
MuvexStanza *
muvex_stanza_new (const gchar *name, const gchar *ns)
{
  MuvexNode *top = muvex_node_new (name, ns);
  g_return_val_if_fail (top != NULL, NULL);
  return MUVEX_STANZA (g_object_new (MUVEX_TYPE_STANZA, "top-node", top, NULL));
}

// Copies the node tree only. Contacts attached to the old stanza are not carried over, so the
// getters return NULL on the copy until a setter is called.
MuvexStanza *
muvex_stanza_copy (MuvexStanza *old)
{
  g_return_val_if_fail (MUVEX_IS_STANZA (old), NULL);
  MuvexNode *top = _muvex_node_copy (muvex_stanza_get_top_node (old));
  return MUVEX_STANZA (g_object_new (MUVEX_TYPE_STANZA, "top-node", top, NULL));
}

// The other typed builders and the iq replies end up here. Sub-type, from and to become attributes
// of the top node, and the remaining arguments go to muvex_node_add_build_va on that same node.
// Returns NULL if the types do not fit together. The list in ap is used up, and va_end stays with
// the caller.
MuvexStanza *
muvex_stanza_build_va (
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from, const gchar *to, va_list ap)
{
  g_return_val_if_fail (type < NUM_MUVEX_STANZA_TYPE, NULL);
  g_return_val_if_fail (sub_type < NUM_MUVEX_STANZA_SUB_TYPE, NULL);

  if (!check_sub_type (type, sub_type))
    return NULL;

  MuvexStanza *stanza = muvex_stanza_new (type_names[type].name, type_names[type].ns);
  MuvexNode *top = muvex_stanza_get_top_node (stanza);

  // PRESENCE with PROBE gets type='probe'; PRESENCE with AVAILABLE gets no "type" at all.
  if (sub_type_names[sub_type].name != NULL)
    muvex_node_set_attribute (top, "type", sub_type_names[sub_type].name);
  if (from != NULL)
    muvex_node_set_attribute (top, "from", from);
  if (to != NULL)
    muvex_node_set_attribute (top, "to", to);

  muvex_node_add_build_va (top, ap);
  return stanza;
}

MuvexStanza *
muvex_stanza_build (
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from, const gchar *to, ...)
{
  va_list ap;
  va_start (ap, to);
  MuvexStanza *stanza = muvex_stanza_build_va (type, sub_type, from, to, ap);
  va_end (ap);
  return stanza;
}

// Uses the JID of the contact as "to" and also attaches the contact itself. A NULL contact is
// allowed and gives a stanza with neither.
MuvexStanza *
muvex_stanza_build_to_contact (
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from, MuvexContact *contact, ...)
{
  gchar *to = contact != NULL ? muvex_contact_dup_jid (contact) : NULL;

  va_list ap;
  va_start (ap, contact);
  MuvexStanza *stanza = muvex_stanza_build_va (type, sub_type, from, to, ap);
  va_end (ap);
  // The duplicated JID belongs to this function and is freed whether or not the build succeeded.
  g_free (to);

  if (stanza != NULL && contact != NULL)
    muvex_stanza_set_to_contact (stanza, contact);
  return stanza;
}

MuvexNode *
muvex_stanza_get_top_node (MuvexStanza *self)
{
  return muvex_node_tree_get_top_node (MUVEX_NODE_TREE (self));
}

// Classifies a stanza by its top node; either output may be NULL. The outputs are set to NONE
// before the checks, because callers such as muvex_stanza_has_type pass uninitialised variables
// and read them even after a failed check.
void
muvex_stanza_get_type_info (MuvexStanza *stanza, MuvexStanzaType *type, MuvexStanzaSubType *sub_type)
{
  if (type != NULL)
    *type = MUVEX_STANZA_TYPE_NONE;
  if (sub_type != NULL)
    *sub_type = MUVEX_STANZA_SUB_TYPE_NONE;
  g_return_if_fail (MUVEX_IS_STANZA (stanza));

  /* A stanza made without its top node (g_object_new, a binding's Cls ())
   * has no type. */
  MuvexNode *top_node = muvex_stanza_get_top_node (stanza);
  g_return_if_fail (top_node != NULL);

  if (type != NULL)
    {
      *type = MUVEX_STANZA_TYPE_NONE;
      if (top_node->name != NULL)
        {
          *type = MUVEX_STANZA_TYPE_UNKNOWN;
          // Name and namespace must both match: "error" in the stream namespace is STREAM_ERROR,
          // while "error" in another one stays UNKNOWN.
          for (guint i = 1; i < MUVEX_STANZA_TYPE_UNKNOWN; i++)
            if (!muvex_strdiff (top_node->name, type_names[i].name)
                && _muvex_node_ns_equal (top_node->ns, type_names[i].ns_q))
              {
                *type = type_names[i].type;
                break;
              }
        }
    }

  if (sub_type != NULL)
    {
      // A missing attribute reads back as NONE, so a presence built as AVAILABLE does not come
      // back as AVAILABLE. A value outside the table gives UNKNOWN. The stanza type plays no part:
      // an iq with type='chat' yields CHAT, so test both outputs where the pair matters.
      const gchar *attr = muvex_node_get_attribute (top_node, "type");
      *sub_type = MUVEX_STANZA_SUB_TYPE_NONE;
      if (attr != NULL)
        {
          *sub_type = MUVEX_STANZA_SUB_TYPE_UNKNOWN;
          for (guint i = 1; i < MUVEX_STANZA_SUB_TYPE_UNKNOWN; i++)
            if (sub_type_names[i].name != NULL && !muvex_strdiff (attr, sub_type_names[i].name))
              {
                *sub_type = sub_type_names[i].sub_type;
                break;
              }
        }
    }
}

gboolean
muvex_stanza_has_type (MuvexStanza *stanza, MuvexStanzaType type)
{
  g_return_val_if_fail (MUVEX_IS_STANZA (stanza), FALSE);

  MuvexStanzaType actual;
  muvex_stanza_get_type_info (stanza, &actual, NULL);
  return actual == type;
}

const gchar *
muvex_stanza_get_from (MuvexStanza *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (MUVEX_IS_STANZA (self), NULL);
  return muvex_node_get_attribute (muvex_stanza_get_top_node (self), "from");
}

const gchar *
muvex_stanza_get_to (MuvexStanza *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (MUVEX_IS_STANZA (self), NULL);
  return muvex_node_get_attribute (muvex_stanza_get_top_node (self), "to");
}

// Returns the stanza's own reference without adding one. A caller that keeps the contact for
// longer than the stanza must take its own.
MuvexContact *
muvex_stanza_get_from_contact (MuvexStanza *self)
{
  g_return_val_if_fail (MUVEX_IS_STANZA (self), NULL);
  return self->priv->from_contact;
}

MuvexContact *
muvex_stanza_get_to_contact (MuvexStanza *self)
{
  g_return_val_if_fail (MUVEX_IS_STANZA (self), NULL);
  return self->priv->to_contact;
}

void
muvex_stanza_set_from_contact (MuvexStanza *self, MuvexContact *contact)
{
  g_return_if_fail (MUVEX_IS_STANZA (self));
  g_return_if_fail (MUVEX_IS_CONTACT (contact));

  // The new contact is referenced before the old one is dropped: if both are the same object,
  // clearing first could destroy it.
  g_object_ref (contact);
  g_clear_object (&self->priv->from_contact);
  self->priv->from_contact = contact;
}

void
muvex_stanza_set_to_contact (MuvexStanza *self, MuvexContact *contact)
{
  g_return_if_fail (MUVEX_IS_STANZA (self));
  g_return_if_fail (MUVEX_IS_CONTACT (contact));

  // Takes the new reference before dropping the old one, for the same reason as in
  // muvex_stanza_set_from_contact.
  g_object_ref (contact);
  g_clear_object (&self->priv->to_contact);
  self->priv->to_contact = contact;
}

} // extern "C"

// Answers an iq by swapping its addresses and repeating its id: a request with from='a' to='b'
// id='7' gives a reply with from='b' to='a' id='7'. Only get and set can be answered, so a result
// or an error never leads to another reply.
static MuvexStanza *
create_iq_reply (MuvexStanza *iq, MuvexStanzaSubType sub_type_reply, va_list ap)
{
  g_return_val_if_fail (iq != NULL, NULL);

  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (iq, &type, &sub_type);
  g_return_val_if_fail (type == MUVEX_STANZA_TYPE_IQ, NULL);
  g_return_val_if_fail (sub_type == MUVEX_STANZA_SUB_TYPE_GET || sub_type == MUVEX_STANZA_SUB_TYPE_SET, NULL);

  MuvexNode *node = muvex_stanza_get_top_node (iq);
  const gchar *from = muvex_node_get_attribute (node, "from");
  const gchar *to = muvex_node_get_attribute (node, "to");
  const gchar *id = muvex_node_get_attribute (node, "id");

  // The id is what lets the requester match a reply to its request. Without one the result is NULL
  // and no critical is logged, so callers must be ready for NULL.
  if (id == NULL)
    return NULL;

  MuvexStanza *reply = muvex_stanza_build_va (MUVEX_STANZA_TYPE_IQ, sub_type_reply, to, from, ap);
  if (reply == NULL)
    return NULL;

  muvex_node_set_attribute (muvex_stanza_get_top_node (reply), "id", id);

  // The contact that sent the request becomes the addressee of the reply. If none was attached,
  // the reply has none either.
  MuvexContact *contact = muvex_stanza_get_from_contact (iq);
  if (contact != NULL)
    muvex_stanza_set_to_contact (reply, contact);

  return reply;
}

extern "C" {

MuvexStanza *
muvex_stanza_build_iq_result_va (MuvexStanza *iq, va_list ap)
{
  return create_iq_reply (iq, MUVEX_STANZA_SUB_TYPE_RESULT, ap);
}

MuvexStanza *
muvex_stanza_build_iq_result (MuvexStanza *iq, ...)
{
  va_list ap;
  va_start (ap, iq);
  MuvexStanza *reply = create_iq_reply (iq, MUVEX_STANZA_SUB_TYPE_RESULT, ap);
  va_end (ap);
  return reply;
}

MuvexStanza *
muvex_stanza_build_iq_error_va (MuvexStanza *iq, va_list ap)
{
  return create_iq_reply (iq, MUVEX_STANZA_SUB_TYPE_ERROR, ap);
}

// Besides what the arguments build, the reply repeats the first child of the request, so the peer
// can see what was rejected. muvex_stanza_build_iq_error_va returns its reply without this copy.
MuvexStanza *
muvex_stanza_build_iq_error (MuvexStanza *iq, ...)
{
  va_list ap;
  va_start (ap, iq);
  MuvexStanza *reply = create_iq_reply (iq, MUVEX_STANZA_SUB_TYPE_ERROR, ap);
  va_end (ap);

  if (reply != NULL)
    {
      MuvexNode *payload = muvex_node_get_first_child (muvex_stanza_get_top_node (iq));
      if (payload != NULL)
        {
          // Copying keeps the two trees separate, so either stanza can be freed first. Prepending
          // puts the request's child ahead of the content built from the arguments.
          MuvexNode *top = muvex_stanza_get_top_node (reply);
          top->children = g_slist_prepend (top->children, _muvex_node_copy (payload));
        }
    }
  return reply;
}

// Returns whether the stanza is of sub-type error at all; on FALSE the outputs are left untouched.
// On TRUE they are filled from the "error" child or, without one, from defaults.
gboolean
muvex_stanza_extract_errors (MuvexStanza *stanza, MuvexXmppErrorType *type, GError **core,
    GError **specialized, MuvexNode **specialized_node)
{
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (stanza, NULL, &sub_type);

  if (sub_type != MUVEX_STANZA_SUB_TYPE_ERROR)
    return FALSE;

  MuvexNode *error = muvex_node_get_child (muvex_stanza_get_top_node (stanza), "error");
  if (error != NULL)
    {
      muvex_xmpp_error_extract (error, type, core, specialized, specialized_node);
    }
  else
    {
      // With no "error" child the caller still gets a type and a core error. specialized is not
      // written on this path, so it should be NULL before the call.
      if (type != NULL)
        *type = MUVEX_XMPP_ERROR_TYPE_CANCEL;
      g_set_error_literal (core, MUVEX_XMPP_ERROR, MUVEX_XMPP_ERROR_UNDEFINED_CONDITION,
          "stanza had type='error' but no <error/> node");
      if (specialized_node != NULL)
        *specialized_node = NULL;
    }
  return TRUE;
}

gboolean
muvex_stanza_extract_stream_error (MuvexStanza *stanza, GError **stream_error)
{
  if (!muvex_stanza_has_type (stanza, MUVEX_STANZA_TYPE_STREAM_ERROR))
    return FALSE;

  // Hands the new error over to the caller, or frees it if stream_error is NULL.
  g_propagate_error (stream_error, muvex_xmpp_stream_error_from_node (muvex_stanza_get_top_node (stanza)));
  return TRUE;
}

} // extern "C"
