// Publish-subscribe stanza helpers, the link-local PEP fan-out, node
// objects and affiliation records.
#include "muvex/muvex-pubsub.h"
#include "muvex-internal.h"
#include "muvex/muvex-caps.h"
#include "muvex/muvex-utils.h"
#include "muvex-signals-marshal.h"

#include <cstring>

GQuark
muvex_pubsub_service_error_quark (void)
{
  return g_quark_from_static_string ("muvex-pubsub-service-error");
}

/* ---- stanza helpers ---- */

MuvexStanza *
muvex_pubsub_make_stanza (const gchar *service, MuvexStanzaSubType sub_type, const gchar *pubsub_ns,
    const gchar *action_name, MuvexNode **pubsub_node, MuvexNode **action_node)
{
  g_assert (pubsub_ns != NULL);
  g_assert (action_name != NULL);
  MuvexNode *pubsub, *action;
  MuvexStanza *stanza = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, sub_type, NULL, service, '(', "pubsub", ':',
      pubsub_ns, '*', &pubsub, '(', action_name, '*', &action, ')', ')', 0);
  if (pubsub_node != NULL)
    *pubsub_node = pubsub;
  if (action_node != NULL)
    *action_node = action;
  return stanza;
}

MuvexStanza *
muvex_pubsub_make_publish_stanza (const gchar *service, const gchar *node, MuvexNode **pubsub_out,
    MuvexNode **publish_out, MuvexNode **item_out)
{
  g_return_val_if_fail (node != NULL, NULL);
  MuvexNode *publish;
  MuvexStanza *stanza = muvex_pubsub_make_stanza (
      service, MUVEX_STANZA_SUB_TYPE_SET, MUVEX_XMPP_NS_PUBSUB, "publish", pubsub_out, &publish);
  muvex_node_set_attribute (publish, "node", node);
  MuvexNode *item = muvex_node_add_child (publish, "item");
  if (publish_out != NULL)
    *publish_out = publish;
  if (item_out != NULL)
    *item_out = item;
  return stanza;
}

MuvexStanza *
muvex_pubsub_make_event_stanza (const gchar *node, const gchar *from, MuvexNode **item_out)
{
  g_return_val_if_fail (node != NULL, NULL);
  MuvexNode *item;
  MuvexStanza *stanza = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_HEADLINE, from,
      NULL, '(', "event", ':', MUVEX_XMPP_NS_PUBSUB_EVENT, '(', "items", '@', "node", node, '(', "item", '*',
      &item, ')', ')', ')', 0);
  if (item_out != NULL)
    *item_out = item;
  return stanza;
}

gboolean
muvex_pubsub_distill_stanza (MuvexStanza *reply, const gchar *pubsub_ns, const gchar *child_name,
    gboolean body_optional, MuvexNodeTree **child_out, GError **error)
{
  g_return_val_if_fail (pubsub_ns != NULL, FALSE);
  g_return_val_if_fail (child_name != NULL, FALSE);
  if (child_out != NULL)
    *child_out = NULL;

  GError *e = NULL;
  gboolean found = FALSE;
  if (reply == NULL)
    g_return_if_fail_warning (G_LOG_DOMAIN, G_STRFUNC, "reply != NULL");
  else
    {
      MuvexNode *pubsub = muvex_node_get_child_ns (muvex_stanza_get_top_node (reply), "pubsub", pubsub_ns);
      if (pubsub == NULL)
        e = g_error_new_literal (MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
            "Reply doesn't contain &lt;pubsub/&gt; node");
      else
        {
          MuvexNode *child = muvex_node_get_child (pubsub, child_name);
          if (child != NULL)
            {
              found = TRUE;
              if (child_out != NULL)
                *child_out = muvex_node_tree_new_from_node (child);
            }
          else
            e = g_error_new (MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
                "Reply doesn't contain <%s/> node", child_name);
        }
    }

  if (found)
    return TRUE;
  if (body_optional)
    {
      g_clear_error (&e);
      return TRUE;
    }
  if (e != NULL)
    g_propagate_error (error, e);
  return FALSE;
}

static gboolean
distill_iq_reply (GObject *source, GAsyncResult *res, const gchar *pubsub_ns, const gchar *child_name,
    gboolean body_optional, MuvexNodeTree **child_out, GError **error)
{
  if (child_out != NULL)
    *child_out = NULL;
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, error);
  if (reply == NULL)
    return FALSE;
  gboolean ok;
  if (muvex_stanza_extract_errors (reply, NULL, error, NULL, NULL))
    ok = FALSE;
  else if (pubsub_ns != NULL)
    ok = muvex_pubsub_distill_stanza (reply, pubsub_ns, child_name, body_optional, child_out, error);
  else
    ok = TRUE;
  g_object_unref (reply);
  return ok;
}

gboolean
muvex_pubsub_distill_iq_reply (GObject *source, GAsyncResult *res, const gchar *pubsub_ns,
    const gchar *child_name, MuvexNodeTree **child_out, GError **error)
{
  return distill_iq_reply (source, res, pubsub_ns, child_name, FALSE, child_out, error);
}

gboolean
muvex_pubsub_distill_ambivalent_iq_reply (GObject *source, GAsyncResult *res, const gchar *pubsub_ns,
    const gchar *child_name, MuvexNodeTree **child_out, GError **error)
{
  return distill_iq_reply (source, res, pubsub_ns, child_name, TRUE, child_out, error);
}

gboolean
muvex_pubsub_distill_void_iq_reply (GObject *source, GAsyncResult *res, GError **error)
{
  return distill_iq_reply (source, res, NULL, NULL, FALSE, NULL, error);
}

void
muvex_send_ll_pep_event (MuvexSession *session, MuvexStanza *stanza)
{
  g_return_if_fail (MUVEX_IS_SESSION (session));
  g_return_if_fail (MUVEX_IS_STANZA (stanza));
  MuvexNode *event = muvex_node_get_first_child (muvex_stanza_get_top_node (stanza));
  MuvexNode *items = event != NULL ? muvex_node_get_first_child (event) : NULL;
  const gchar *node = items != NULL ? muvex_node_get_attribute (items, "node") : NULL;
  if (node == NULL)
    return;

  gchar *feature = g_strdup_printf ("%s+notify", node);
  MuvexContactFactory *factory = muvex_session_get_contact_factory (session);
  MuvexPorter *porter = muvex_session_get_porter (session);
  GList *contacts = muvex_contact_factory_get_ll_contacts (factory);
  for (GList *l = contacts; l != NULL; l = l->next)
    {
      if (!MUVEX_IS_XEP_0115_CAPABILITIES (l->data)
          || !muvex_xep_0115_capabilities_has_feature (
              static_cast<MuvexXep0115Capabilities *> (l->data), feature))
        continue;
      MuvexStanza *copy = muvex_stanza_copy (stanza);
      muvex_stanza_set_to_contact (copy, MUVEX_CONTACT (l->data));
      muvex_porter_send (porter, copy);
      g_object_unref (copy);
    }

  MuvexLLContact *self
      = muvex_contact_factory_ensure_ll_contact (factory, muvex_porter_get_full_jid (porter));
  MuvexStanza *copy = muvex_stanza_copy (stanza);
  muvex_stanza_set_to_contact (copy, MUVEX_CONTACT (self));
  muvex_porter_send (porter, copy);
  g_object_unref (copy);
  g_object_unref (self);
  g_list_free (contacts);
  g_free (feature);
}

/* ---- nodes ---- */

struct _MuvexPubsubNodePrivate {
  MuvexPubsubService *service;
  MuvexPorter *porter;
  gchar *service_jid;
  gchar *name;
  gboolean disposed;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexPubsubNode, muvex_pubsub_node, G_TYPE_OBJECT)

enum {
  PROP_SERVICE = 1,
  PROP_NAME
};
enum {
  SIG_EVENT_RECEIVED,
  SIG_SUB_STATE_CHANGED,
  SIG_DELETED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

static void
muvex_pubsub_node_init (MuvexPubsubNode *self)
{
  self->priv = static_cast<MuvexPubsubNodePrivate *> (muvex_pubsub_node_get_instance_private (self));
}

static void
node_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexPubsubNodePrivate *priv = MUVEX_PUBSUB_NODE (object)->priv;
  switch (id)
    {
    case PROP_SERVICE:
      g_value_set_object (value, priv->service);
      break;
    case PROP_NAME:
      g_value_set_string (value, priv->name);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
node_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexPubsubNodePrivate *priv = MUVEX_PUBSUB_NODE (object)->priv;
  switch (id)
    {
    case PROP_SERVICE:
      priv->service = MUVEX_PUBSUB_SERVICE (g_value_dup_object (value));
      break;
    case PROP_NAME:
      priv->name = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
node_constructed (GObject *object)
{
  MuvexPubsubNodePrivate *priv = MUVEX_PUBSUB_NODE (object)->priv;
  G_OBJECT_CLASS (muvex_pubsub_node_parent_class)->constructed (object);
  if (!_muvex_require_property (object, priv->service, "service")
      || !_muvex_require_property (object, priv->name, "name"))
    return;
  MuvexSession *session = NULL;
  g_object_get (priv->service, "jid", &priv->service_jid, "session", &session, NULL);
  MuvexPorter *porter = session != NULL ? muvex_session_get_porter (session) : NULL;
  if (priv->service_jid == NULL || porter == NULL)
    g_critical ("%s made with a service that has no session or no JID: it refuses every call",
        G_OBJECT_TYPE_NAME (object));
  else
    priv->porter = MUVEX_PORTER (g_object_ref (porter));
  g_clear_object (&session);
}

static void
node_dispose (GObject *object)
{
  MuvexPubsubNodePrivate *priv = MUVEX_PUBSUB_NODE (object)->priv;
  /* Chaining up first tells the service (through its weak reference)
   * while this node still holds it alive. */
  G_OBJECT_CLASS (muvex_pubsub_node_parent_class)->dispose (object);
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      g_clear_object (&priv->service);
      g_clear_object (&priv->porter);
    }
}

static void
node_finalize (GObject *object)
{
  MuvexPubsubNodePrivate *priv = MUVEX_PUBSUB_NODE (object)->priv;
  g_free (priv->name);
  g_free (priv->service_jid);
  G_OBJECT_CLASS (muvex_pubsub_node_parent_class)->finalize (object);
}

static void
muvex_pubsub_node_class_init (MuvexPubsubNodeClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = node_get_property;
  oc->set_property = node_set_property;
  oc->constructed = node_constructed;
  oc->dispose = node_dispose;
  oc->finalize = node_finalize;
  const GParamFlags f = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (oc, PROP_SERVICE,
      g_param_spec_object ("service", "service", "the Muvex Pubsub service associated with this pubsub node",
          MUVEX_TYPE_PUBSUB_SERVICE, f));
  g_object_class_install_property (
      oc, PROP_NAME, g_param_spec_string ("name", "name", "The name of the pubsub node", NULL, f));

  GType t = G_TYPE_FROM_CLASS (klass);
  signals[SIG_EVENT_RECEIVED] = g_signal_new ("event-received", t, GSignalFlags (0), 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_POINTER_POINTER_POINTER, G_TYPE_NONE, 4, MUVEX_TYPE_STANZA,
      G_TYPE_POINTER, G_TYPE_POINTER, G_TYPE_POINTER);
  signals[SIG_SUB_STATE_CHANGED] = g_signal_new ("subscription-state-changed", t, G_SIGNAL_RUN_LAST, 0, NULL,
      NULL, _muvex_signals_marshal_VOID__OBJECT_POINTER_POINTER_BOXED, G_TYPE_NONE, 4, MUVEX_TYPE_STANZA,
      G_TYPE_POINTER, G_TYPE_POINTER, MUVEX_TYPE_PUBSUB_SUBSCRIPTION);
  signals[SIG_DELETED] = g_signal_new ("deleted", t, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_POINTER_POINTER, G_TYPE_NONE, 3, MUVEX_TYPE_STANZA, G_TYPE_POINTER,
      G_TYPE_POINTER);
}

const gchar *
muvex_pubsub_node_get_name (MuvexPubsubNode *self)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  return self->priv->name;
}

MuvexPorter *
muvex_pubsub_node_get_porter (MuvexPubsubNode *self)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  return self->priv->porter;
}

/* ---- events ---- */

static void
on_items (MuvexPubsubNode *self, MuvexStanza *stanza, MuvexNode *event, MuvexNode *items)
{
  GQueue list = G_QUEUE_INIT;
  MuvexNodeIter i;
  MuvexNode *item;
  muvex_node_iter_init (&i, items, "item", NULL);
  while (muvex_node_iter_next (&i, &item))
    g_queue_push_tail (&list, item);
  g_signal_emit (self, signals[SIG_EVENT_RECEIVED], 0, stanza, event, items, list.head);
  g_queue_clear (&list);
}

static void
on_subscription (MuvexPubsubNode *self, MuvexStanza *stanza, MuvexNode *event, MuvexNode *subscription)
{
  MuvexPubsubSubscription *sub
      = muvex_pubsub_service_parse_subscription (self->priv->service, subscription, NULL, NULL);
  if (sub == NULL)
    return;
  g_signal_emit (self, signals[SIG_SUB_STATE_CHANGED], 0, stanza, event, subscription, sub);
  muvex_pubsub_subscription_free (sub);
}

static void
on_delete (MuvexPubsubNode *self, MuvexStanza *stanza, MuvexNode *event, MuvexNode *del)
{
  g_signal_emit (self, signals[SIG_DELETED], 0, stanza, event, del);
}

static const MuvexPubsubNodeEventMapping mappings[] = {
  { "items", on_items },
  { "subscription", on_subscription },
  { "delete", on_delete },
  { NULL, NULL },
};

const MuvexPubsubNodeEventMapping *
_muvex_pubsub_node_get_event_mappings (guint *n_mappings)
{
  if (n_mappings != NULL)
    *n_mappings = G_N_ELEMENTS (mappings) - 1;
  return mappings;
}

/* ---- request builders ---- */

static MuvexStanza *
pubsub_node_make_action_stanza (MuvexPubsubNode *self, MuvexStanzaSubType sub_type, const gchar *pubsub_ns,
    const gchar *action_name, const gchar *jid, MuvexNode **pubsub_node, MuvexNode **action_node)
{
  g_assert (pubsub_ns != NULL);
  g_assert (action_name != NULL);
  MuvexNode *action;
  MuvexStanza *stanza = muvex_pubsub_make_stanza (
      self->priv->service_jid, sub_type, pubsub_ns, action_name, pubsub_node, &action);
  muvex_node_set_attribute (action, "node", self->priv->name);
  if (jid != NULL)
    muvex_node_set_attribute (action, "jid", jid);
  if (action_node != NULL)
    *action_node = action;
  return stanza;
}

MuvexStanza *
muvex_pubsub_node_make_publish_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_out, MuvexNode **publish_out, MuvexNode **item_out)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  return muvex_pubsub_make_publish_stanza (
      self->priv->service_jid, self->priv->name, pubsub_out, publish_out, item_out);
}

MuvexStanza *
muvex_pubsub_node_make_subscribe_stanza (
    MuvexPubsubNode *self, const gchar *jid, MuvexNode **pubsub_node, MuvexNode **subscribe_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  g_return_val_if_fail (jid != NULL, NULL);
  return pubsub_node_make_action_stanza (
      self, MUVEX_STANZA_SUB_TYPE_SET, MUVEX_XMPP_NS_PUBSUB, "subscribe", jid, pubsub_node, subscribe_node);
}

MuvexStanza *
muvex_pubsub_node_make_unsubscribe_stanza (MuvexPubsubNode *self, const gchar *jid, const gchar *subid,
    MuvexNode **pubsub_node, MuvexNode **unsubscribe_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  g_return_val_if_fail (jid != NULL, NULL);
  MuvexNode *action;
  MuvexStanza *stanza = pubsub_node_make_action_stanza (
      self, MUVEX_STANZA_SUB_TYPE_SET, MUVEX_XMPP_NS_PUBSUB, "unsubscribe", jid, pubsub_node, &action);
  if (subid != NULL)
    muvex_node_set_attribute (action, "subid", subid);
  if (unsubscribe_node != NULL)
    *unsubscribe_node = action;
  return stanza;
}

MuvexStanza *
muvex_pubsub_node_make_delete_stanza (MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **delete_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  return pubsub_node_make_action_stanza (
      self, MUVEX_STANZA_SUB_TYPE_SET, MUVEX_XMPP_NS_PUBSUB_OWNER, "delete", NULL, pubsub_node, delete_node);
}

MuvexStanza *
muvex_pubsub_node_make_list_subscribers_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **subscriptions_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  return pubsub_node_make_action_stanza (self, MUVEX_STANZA_SUB_TYPE_GET, MUVEX_XMPP_NS_PUBSUB_OWNER,
      "subscriptions", NULL, pubsub_node, subscriptions_node);
}

MuvexStanza *
muvex_pubsub_node_make_list_affiliates_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **affiliations_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  return pubsub_node_make_action_stanza (self, MUVEX_STANZA_SUB_TYPE_GET, MUVEX_XMPP_NS_PUBSUB_OWNER,
      "affiliations", NULL, pubsub_node, affiliations_node);
}

MuvexStanza *
muvex_pubsub_node_make_modify_affiliates_stanza (
    MuvexPubsubNode *self, GList *affiliates, MuvexNode **pubsub_node, MuvexNode **affiliations_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  MuvexNode *affiliations;
  MuvexStanza *stanza = pubsub_node_make_action_stanza (self, MUVEX_STANZA_SUB_TYPE_SET,
      MUVEX_XMPP_NS_PUBSUB_OWNER, "affiliations", NULL, pubsub_node, &affiliations);
  for (GList *l = affiliates; l != NULL; l = l->next)
    {
      MuvexPubsubAffiliation *a = static_cast<MuvexPubsubAffiliation *> (l->data);
      MuvexNode *af = muvex_node_add_child (affiliations, "affiliation");
      /* The caller's record may hold any number there: read it as one,
       * not as a value of the enumeration. */
      guint value;
      static_assert (sizeof value == sizeof a->state, "enum size");
      memcpy (&value, &a->state, sizeof value);
      const gchar *state = muvex_enum_to_nick (MUVEX_TYPE_PUBSUB_AFFILIATION_STATE, gint (value));
      if (a->jid == NULL)
        g_warning ("Affiliate JID may not be NULL");
      else if (state == NULL)
        g_warning ("Invalid MuvexPubsubAffiliationState %u", value);
      else if (a->node != NULL && a->node != self)
        g_warning ("Tried to update affiliates for %s, passing a "
                   "MuvexPubsubAffiliation for %s",
            self->priv->name, a->node->priv->name);
      else
        muvex_node_set_attributes (af, "jid", a->jid, "affiliation", state, NULL);
    }
  if (affiliations_node != NULL)
    *affiliations_node = affiliations;
  return stanza;
}

MuvexStanza *
muvex_pubsub_node_make_get_configuration_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **configure_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  return pubsub_node_make_action_stanza (self, MUVEX_STANZA_SUB_TYPE_GET, MUVEX_XMPP_NS_PUBSUB_OWNER,
      "configure", NULL, pubsub_node, configure_node);
}

/* ---- requests ---- */

static void
send_request (MuvexPubsubNode *self, MuvexStanza *stanza, GCancellable *cancellable,
    GAsyncReadyCallback reply_cb, GAsyncReadyCallback callback, gpointer user_data, gpointer tag)
{
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, tag);
  muvex_porter_send_iq_async (self->priv->porter, stanza, cancellable, reply_cb, task);
  g_object_unref (stanza);
}

static void
void_reply_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  GError *error = NULL;
  if (muvex_pubsub_distill_void_iq_reply (source, res, &error))
    g_task_return_boolean (task, TRUE);
  else
    g_task_return_error (task, error);
  g_object_unref (task);
}

static gboolean
finish_void (MuvexPubsubNode *self, GAsyncResult *result, gpointer tag, GError **error)
{
  if (g_task_had_error (G_TASK (result)))
    return g_task_propagate_boolean (G_TASK (result), error);
  g_return_val_if_fail (
      g_task_is_valid (result, self) && g_task_get_source_tag (G_TASK (result)) == tag, FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

static void
subscribe_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  MuvexPubsubNode *self = MUVEX_PUBSUB_NODE (g_task_get_source_object (task));
  MuvexNodeTree *tree = NULL;
  GError *error = NULL;
  MuvexPubsubSubscription *sub = NULL;
  if (muvex_pubsub_distill_iq_reply (source, res, MUVEX_XMPP_NS_PUBSUB, "subscription", &tree, &error))
    {
      sub = muvex_pubsub_service_parse_subscription (
          self->priv->service, muvex_node_tree_get_top_node (tree), NULL, &error);
      g_object_unref (tree);
    }
  if (sub != NULL)
    g_task_return_pointer (task, sub, (GDestroyNotify) muvex_pubsub_subscription_free);
  else
    g_task_return_error (task, error);
  g_object_unref (task);
}

void
muvex_pubsub_node_subscribe_async (MuvexPubsubNode *self, const gchar *jid, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_NODE (self));
  g_return_if_fail (self->priv->porter != NULL);
  g_return_if_fail (jid != NULL);
  send_request (self, muvex_pubsub_node_make_subscribe_stanza (self, jid, NULL, NULL), cancellable,
      subscribe_cb, callback, user_data, (gpointer) muvex_pubsub_node_subscribe_async);
}

MuvexPubsubSubscription *
muvex_pubsub_node_subscribe_finish (MuvexPubsubNode *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (
      g_task_is_valid (result, self)
          && g_task_get_source_tag (G_TASK (result)) == (gpointer) muvex_pubsub_node_subscribe_async,
      NULL);
  MuvexPubsubSubscription *sub
      = static_cast<MuvexPubsubSubscription *> (g_task_propagate_pointer (G_TASK (result), error));
  return sub;
}

void
muvex_pubsub_node_unsubscribe_async (MuvexPubsubNode *self, const gchar *jid, const gchar *subid,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_NODE (self));
  g_return_if_fail (self->priv->porter != NULL);
  g_return_if_fail (jid != NULL);
  send_request (self, muvex_pubsub_node_make_unsubscribe_stanza (self, jid, subid, NULL, NULL), cancellable,
      void_reply_cb, callback, user_data, (gpointer) muvex_pubsub_node_unsubscribe_async);
}

gboolean
muvex_pubsub_node_unsubscribe_finish (MuvexPubsubNode *self, GAsyncResult *result, GError **error)
{
  return finish_void (self, result, (gpointer) muvex_pubsub_node_unsubscribe_async, error);
}

void
muvex_pubsub_node_delete_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_NODE (self));
  g_return_if_fail (self->priv->porter != NULL);
  /* Cancelling gives up waiting for the reply like every other request. */
  send_request (self, muvex_pubsub_node_make_delete_stanza (self, NULL, NULL), cancellable, void_reply_cb,
      callback, user_data, (gpointer) muvex_pubsub_node_delete_async);
}

gboolean
muvex_pubsub_node_delete_finish (MuvexPubsubNode *self, GAsyncResult *result, GError **error)
{
  return finish_void (self, result, (gpointer) muvex_pubsub_node_delete_async, error);
}

static void
list_subscribers_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  MuvexPubsubNode *self = MUVEX_PUBSUB_NODE (g_task_get_source_object (task));
  MuvexNodeTree *tree = NULL;
  GError *error = NULL;
  if (muvex_pubsub_distill_iq_reply (source, res, MUVEX_XMPP_NS_PUBSUB_OWNER, "subscriptions", &tree, &error))
    {
      GList *subs = muvex_pubsub_service_parse_subscriptions (
          self->priv->service, muvex_node_tree_get_top_node (tree), NULL);
      g_object_unref (tree);
      g_task_return_pointer (task, subs, (GDestroyNotify) muvex_pubsub_subscription_list_free);
    }
  else
    g_task_return_error (task, error);
  g_object_unref (task);
}

static void
list_affiliates_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  MuvexPubsubNode *self = MUVEX_PUBSUB_NODE (g_task_get_source_object (task));
  MuvexNodeTree *tree = NULL;
  GError *error = NULL;
  if (muvex_pubsub_distill_iq_reply (source, res, MUVEX_XMPP_NS_PUBSUB_OWNER, "affiliations", &tree, &error))
    {
      GList *affs = muvex_pubsub_node_parse_affiliations (self, muvex_node_tree_get_top_node (tree));
      g_object_unref (tree);
      g_task_return_pointer (task, affs, (GDestroyNotify) muvex_pubsub_affiliation_list_free);
    }
  else
    g_task_return_error (task, error);
  g_object_unref (task);
}

/* Finishes a list request: the out list is a deep copy of the result's. */
static gboolean
finish_list (MuvexPubsubNode *self, GAsyncResult *result, gpointer tag, GList **out, GList *(*copy) (GList *),
    void (*free_list) (GList *), GError **error)
{
  if (out != NULL)
    *out = NULL;
  if (g_task_had_error (G_TASK (result)))
    {
      g_task_propagate_pointer (G_TASK (result), error);
      return FALSE;
    }
  g_return_val_if_fail (
      g_task_is_valid (result, self) && g_task_get_source_tag (G_TASK (result)) == tag, FALSE);
  GList *list = static_cast<GList *> (g_task_propagate_pointer (G_TASK (result), error));
  if (out != NULL)
    *out = copy (list);
  free_list (list);
  return TRUE;
}

void
muvex_pubsub_node_list_subscribers_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_NODE (self));
  g_return_if_fail (self->priv->porter != NULL);
  send_request (self, muvex_pubsub_node_make_list_subscribers_stanza (self, NULL, NULL), cancellable,
      list_subscribers_cb, callback, user_data, (gpointer) muvex_pubsub_node_list_subscribers_async);
}

gboolean
muvex_pubsub_node_list_subscribers_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GList **subscribers, GError **error)
{
  return finish_list (self, result, (gpointer) muvex_pubsub_node_list_subscribers_async, subscribers,
      muvex_pubsub_subscription_list_copy, muvex_pubsub_subscription_list_free, error);
}

void
muvex_pubsub_node_list_affiliates_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_NODE (self));
  g_return_if_fail (self->priv->porter != NULL);
  send_request (self, muvex_pubsub_node_make_list_affiliates_stanza (self, NULL, NULL), cancellable,
      list_affiliates_cb, callback, user_data, (gpointer) muvex_pubsub_node_list_affiliates_async);
}

gboolean
muvex_pubsub_node_list_affiliates_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GList **affiliates, GError **error)
{
  return finish_list (self, result, (gpointer) muvex_pubsub_node_list_affiliates_async, affiliates,
      muvex_pubsub_affiliation_list_copy, muvex_pubsub_affiliation_list_free, error);
}

void
muvex_pubsub_node_modify_affiliates_async (MuvexPubsubNode *self, GList *affiliates,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_NODE (self));
  g_return_if_fail (self->priv->porter != NULL);
  send_request (self, muvex_pubsub_node_make_modify_affiliates_stanza (self, affiliates, NULL, NULL),
      cancellable, void_reply_cb, callback, user_data, (gpointer) muvex_pubsub_node_modify_affiliates_async);
}

gboolean
muvex_pubsub_node_modify_affiliates_finish (MuvexPubsubNode *self, GAsyncResult *result, GError **error)
{
  return finish_void (self, result, (gpointer) muvex_pubsub_node_modify_affiliates_async, error);
}

static void
get_configuration_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  MuvexNodeTree *tree = NULL;
  GError *error = NULL;
  MuvexDataForm *form = NULL;
  if (muvex_pubsub_distill_iq_reply (source, res, MUVEX_XMPP_NS_PUBSUB_OWNER, "configure", &tree, &error))
    {
      form = muvex_data_form_new_from_form (muvex_node_tree_get_top_node (tree), &error);
      g_object_unref (tree);
    }
  if (form != NULL)
    g_task_return_pointer (task, form, g_object_unref);
  else
    g_task_return_error (task, error);
  g_object_unref (task);
}

void
muvex_pubsub_node_get_configuration_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_NODE (self));
  g_return_if_fail (self->priv->porter != NULL);
  send_request (self, muvex_pubsub_node_make_get_configuration_stanza (self, NULL, NULL), cancellable,
      get_configuration_cb, callback, user_data, (gpointer) muvex_pubsub_node_get_configuration_async);
}

MuvexDataForm *
muvex_pubsub_node_get_configuration_finish (MuvexPubsubNode *self, GAsyncResult *result, GError **error)
{
  if (g_task_had_error (G_TASK (result)))
    return static_cast<MuvexDataForm *> (g_task_propagate_pointer (G_TASK (result), error));
  g_return_val_if_fail (
      g_task_is_valid (result, self)
          && g_task_get_source_tag (G_TASK (result)) == (gpointer) muvex_pubsub_node_get_configuration_async,
      NULL);
  return static_cast<MuvexDataForm *> (g_task_propagate_pointer (G_TASK (result), error));
}

GList *
muvex_pubsub_node_parse_affiliations (MuvexPubsubNode *self, MuvexNode *affiliations_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_NODE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  GQueue out = G_QUEUE_INIT;
  MuvexNodeIter i;
  MuvexNode *n;
  muvex_node_iter_init (&i, affiliations_node, "affiliation", NULL);
  while (muvex_node_iter_next (&i, &n))
    {
      const gchar *jid = muvex_node_get_attribute (n, "jid");
      const gchar *aff = muvex_node_get_attribute (n, "affiliation");
      gint state;
      if (jid == NULL || aff == NULL
          || !muvex_enum_from_nick (MUVEX_TYPE_PUBSUB_AFFILIATION_STATE, aff, &state))
        continue;
      g_queue_push_tail (&out, muvex_pubsub_affiliation_new (self, jid, MuvexPubsubAffiliationState (state)));
    }
  return out.head;
}

/* ---- affiliation records ---- */

G_DEFINE_BOXED_TYPE (MuvexPubsubAffiliation, muvex_pubsub_affiliation, muvex_pubsub_affiliation_copy,
    muvex_pubsub_affiliation_free)

MuvexPubsubAffiliation *
muvex_pubsub_affiliation_new (MuvexPubsubNode *node, const gchar *jid, MuvexPubsubAffiliationState state)
{
  g_return_val_if_fail (node != NULL, NULL);
  MuvexPubsubAffiliation *a = g_slice_new0 (MuvexPubsubAffiliation);
  a->node = MUVEX_PUBSUB_NODE (g_object_ref (node));
  a->jid = g_strdup (jid);
  a->state = state;
  return a;
}

MuvexPubsubAffiliation *
muvex_pubsub_affiliation_copy (MuvexPubsubAffiliation *aff)
{
  g_return_val_if_fail (aff != NULL, NULL);
  return muvex_pubsub_affiliation_new (aff->node, aff->jid, aff->state);
}

void
muvex_pubsub_affiliation_free (MuvexPubsubAffiliation *aff)
{
  g_return_if_fail (aff != NULL);
  g_object_unref (aff->node);
  g_free (aff->jid);
  g_slice_free (MuvexPubsubAffiliation, aff);
}

GList *
muvex_pubsub_affiliation_list_copy (GList *affs)
{
  return muvex_list_deep_copy (
      [] (gconstpointer a, gpointer) -> gpointer {
        return muvex_pubsub_affiliation_copy (
            static_cast<MuvexPubsubAffiliation *> (const_cast<gpointer> (a)));
      },
      affs);
}

void
muvex_pubsub_affiliation_list_free (GList *affs)
{
  g_list_free_full (affs, (GDestroyNotify) muvex_pubsub_affiliation_free);
}
