/* Publish-subscribe: stanza helpers, nodes, services and personal eventing
 * (PEP). */
#ifndef MUVEX_PUBSUB_H
#define MUVEX_PUBSUB_H

#include <muvex/muvex-contact.h>
#include <muvex/muvex-data-form.h>
#include <muvex/muvex-enums.h>
#include <muvex/muvex-enumtypes.h>
#include <muvex/muvex-node.h>
#include <muvex/muvex-porter.h>
#include <muvex/muvex-session.h>

G_BEGIN_DECLS

#define MUVEX_XMPP_NS_PUBSUB "http://jabber.org/protocol/pubsub"
#define MUVEX_XMPP_NS_PUBSUB_EVENT MUVEX_XMPP_NS_PUBSUB "#event"
#define MUVEX_XMPP_NS_PUBSUB_OWNER MUVEX_XMPP_NS_PUBSUB "#owner"

/* The domain of the services' own errors (MuvexPubsubServiceError). */
GQuark muvex_pubsub_service_error_quark (void);
#define MUVEX_PUBSUB_SERVICE_ERROR (muvex_pubsub_service_error_quark ())

/* A node of a publish-subscribe service, the service of one JID, and the
 * personal-eventing service of the account's contacts; the structures hold
 * nothing public but the class of the nodes a service makes.  The objects
 * are used from the thread of their porter's main context, where stanzas,
 * replies, signals and callbacks arrive. */
typedef struct _MuvexPubsubNode MuvexPubsubNode;
typedef struct _MuvexPubsubNodeClass MuvexPubsubNodeClass;
typedef struct _MuvexPubsubNodePrivate MuvexPubsubNodePrivate;
typedef struct _MuvexPubsubService MuvexPubsubService;
typedef struct _MuvexPubsubServiceClass MuvexPubsubServiceClass;
typedef struct _MuvexPubsubServicePrivate MuvexPubsubServicePrivate;
typedef struct _MuvexPepService MuvexPepService;
typedef struct _MuvexPepServiceClass MuvexPepServiceClass;
typedef struct _MuvexPepServicePrivate MuvexPepServicePrivate;
struct _MuvexPubsubNode {
  GObject parent;
  MuvexPubsubNodePrivate *priv;
};
struct _MuvexPubsubNodeClass {
  GObjectClass parent_class;
};
struct _MuvexPubsubService {
  GObject parent;
  MuvexPubsubServicePrivate *priv;
};
struct _MuvexPubsubServiceClass {
  GObjectClass parent_class;
  /* The class of the node objects the service creates. */
  GType node_object_type;
};
struct _MuvexPepService {
  GObject parent;
  MuvexPepServicePrivate *priv;
};
struct _MuvexPepServiceClass {
  GObjectClass parent_class;
};

/* One entity's affiliation with a node. */
typedef struct {
  MuvexPubsubNode *node;
  gchar *jid;
  MuvexPubsubAffiliationState state;
} MuvexPubsubAffiliation;

/* One entity's subscription to a node. */
typedef struct {
  MuvexPubsubNode *node;
  gchar *jid;
  MuvexPubsubSubscriptionState state;
  gchar *subid;
} MuvexPubsubSubscription;

/* ---- stanza helpers ---- */

/**
 * muvex_pubsub_make_stanza:
 * @service: (nullable): the service's JID, or NULL
 * @sub_type: the IQ's type, #MUVEX_STANZA_SUB_TYPE_GET or #MUVEX_STANZA_SUB_TYPE_SET
 * @pubsub_ns: the namespace of the "pubsub" element, such as #MUVEX_XMPP_NS_PUBSUB
 * @action_name: the name of the action element inside it, such as "subscribe"
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @action_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * A new IQ of @sub_type to @service (or nobody) holding "pubsub" in
 * @pubsub_ns with an empty @action_name child; the out nodes are optional.
 *
 * Returns: (transfer full): the stanza
 */
MuvexStanza *muvex_pubsub_make_stanza (const gchar *service, MuvexStanzaSubType sub_type,
    const gchar *pubsub_ns, const gchar *action_name, MuvexNode **pubsub_node, MuvexNode **action_node);
/**
 * muvex_pubsub_make_publish_stanza:
 * @service: (nullable): the service's JID, or NULL
 * @node: the name of the node to publish to
 * @pubsub_out: (out) (optional) (transfer none): where the element is put, or NULL
 * @publish_out: (out) (optional) (transfer none): where the element is put, or NULL
 * @item_out: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * See muvex_pubsub_make_stanza().
 *
 * Returns: (transfer full): the stanza
 */
MuvexStanza *muvex_pubsub_make_publish_stanza (const gchar *service, const gchar *node,
    MuvexNode **pubsub_out, MuvexNode **publish_out, MuvexNode **item_out);
/**
 * muvex_pubsub_make_event_stanza:
 * @node: the name of the node the event is from
 * @from: the JID the message is from (NULL leaves the attribute out)
 * @item_out: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * A headline message from @from carrying an items event for @node.
 *
 * Returns: (transfer full): the message
 */
MuvexStanza *muvex_pubsub_make_event_stanza (const gchar *node, const gchar *from, MuvexNode **item_out);

/**
 * muvex_pubsub_distill_stanza:
 * @reply: the reply to look in
 * @pubsub_ns: the namespace of its "pubsub" element
 * @child_name: the name of the child of "pubsub" to find
 * @body_optional: TRUE when a reply without the elements is a success too
 * @child_out: (out) (optional) (transfer full): where the element is put as a new tree, or NULL
 * @error: return location for a #GError, or NULL
 *
 * Finds "pubsub" in @pubsub_ns and its @child_name child in @reply; the
 * child is handed out as a new tree (unref it).  With @body_optional a
 * missing element is no error.
 */
gboolean muvex_pubsub_distill_stanza (MuvexStanza *reply, const gchar *pubsub_ns, const gchar *child_name,
    gboolean body_optional, MuvexNodeTree **child_out, GError **error);
/**
 * muvex_pubsub_distill_iq_reply:
 * @source: the porter the IQ was sent on, as the callback gets it
 * @res: the #GAsyncResult passed to the callback of muvex_porter_send_iq_async()
 * @pubsub_ns: the namespace of the reply's "pubsub" element
 * @child_name: the name of the child of "pubsub" to find
 * @child_out: (out) (optional) (transfer full): where the element is put as a new tree, or NULL
 * @error: return location for a #GError, or NULL
 *
 * Finish an IQ sent with muvex_porter_send_iq_async() on @source (the
 * porter) and distill its reply as above (body required, optional, or only
 * checked for being no error).
 */
gboolean muvex_pubsub_distill_iq_reply (GObject *source, GAsyncResult *res, const gchar *pubsub_ns,
    const gchar *child_name, MuvexNodeTree **child_out, GError **error);
/**
 * muvex_pubsub_distill_ambivalent_iq_reply:
 * @source: the porter the IQ was sent on, as the callback gets it
 * @res: the #GAsyncResult passed to the callback of muvex_porter_send_iq_async()
 * @pubsub_ns: the namespace of the reply's "pubsub" element, if it has one
 * @child_name: the name of the child of "pubsub" to find
 * @child_out: (out) (optional) (transfer full): where the element is put as a new tree, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_distill_iq_reply().
 */
gboolean muvex_pubsub_distill_ambivalent_iq_reply (GObject *source, GAsyncResult *res, const gchar *pubsub_ns,
    const gchar *child_name, MuvexNodeTree **child_out, GError **error);
/**
 * muvex_pubsub_distill_void_iq_reply:
 * @source: the porter the IQ was sent on, as the callback gets it
 * @res: the #GAsyncResult passed to the callback of muvex_porter_send_iq_async()
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_distill_iq_reply().
 */
gboolean muvex_pubsub_distill_void_iq_reply (GObject *source, GAsyncResult *res, GError **error);

/**
 * muvex_send_ll_pep_event:
 * @session: the link-local session to send on
 * @stanza: the event message, as muvex_pubsub_make_event_stanza() makes it; each peer gets a copy
 *
 * Sends a PEP event to every link-local peer that wants its node's
 * notifications, and to the user's own link-local contact.
 */
void muvex_send_ll_pep_event (MuvexSession *session, MuvexStanza *stanza);

/* ---- nodes ---- */

/* The node's type. */
GType muvex_pubsub_node_get_type (void);
#define MUVEX_TYPE_PUBSUB_NODE (muvex_pubsub_node_get_type ())
#define MUVEX_PUBSUB_NODE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_PUBSUB_NODE, MuvexPubsubNode))
#define MUVEX_IS_PUBSUB_NODE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_PUBSUB_NODE))

/**
 * muvex_pubsub_node_get_name:
 * @self: a #MuvexPubsubNode
 *
 * The node's name and the porter its requests go through, both owned by
 * the node (transfer none).
 *
 * Returns: (transfer none): the name
 */
const gchar *muvex_pubsub_node_get_name (MuvexPubsubNode *self);
/**
 * muvex_pubsub_node_get_porter:
 * @self: a #MuvexPubsubNode
 *
 * See muvex_pubsub_node_get_name().
 *
 * Returns: (transfer none): the porter
 */
MuvexPorter *muvex_pubsub_node_get_porter (MuvexPubsubNode *self);

/**
 * muvex_pubsub_node_make_publish_stanza:
 * @self: a #MuvexPubsubNode
 * @pubsub_out: (out) (optional) (transfer none): where the element is put, or NULL
 * @publish_out: (out) (optional) (transfer none): where the element is put, or NULL
 * @item_out: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * Builders of the IQ requests on this node, addressed to the node's
 * service: each returns a new stanza (g_object_unref) and fills the
 * optional out nodes with its pubsub and action elements, which belong to
 * the stanza.  The subscribe and unsubscribe requests name @jid, which
 * must not be NULL (and @subid when given); the modify request lists each
 * affiliation of @affiliates (a list of MuvexPubsubAffiliation, left to
 * the caller), warning about and writing no attributes for an entry with
 * no jid, an unknown state or another node.
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_node_make_publish_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_out, MuvexNode **publish_out, MuvexNode **item_out);
/**
 * muvex_pubsub_node_make_subscribe_stanza:
 * @self: a #MuvexPubsubNode
 * @jid: the JID to subscribe, usually the user's own bare JID
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @subscribe_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * See muvex_pubsub_node_make_publish_stanza().
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_node_make_subscribe_stanza (
    MuvexPubsubNode *self, const gchar *jid, MuvexNode **pubsub_node, MuvexNode **subscribe_node);
/**
 * muvex_pubsub_node_make_unsubscribe_stanza:
 * @self: a #MuvexPubsubNode
 * @jid: the subscribed JID
 * @subid: (nullable): the subscription id, or NULL
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @unsubscribe_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * See muvex_pubsub_node_make_publish_stanza().
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_node_make_unsubscribe_stanza (MuvexPubsubNode *self, const gchar *jid,
    const gchar *subid, MuvexNode **pubsub_node, MuvexNode **unsubscribe_node);
/**
 * muvex_pubsub_node_make_delete_stanza:
 * @self: a #MuvexPubsubNode
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @delete_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * See muvex_pubsub_node_make_publish_stanza().
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_node_make_delete_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **delete_node);
/**
 * muvex_pubsub_node_make_list_subscribers_stanza:
 * @self: a #MuvexPubsubNode
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @subscriptions_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * See muvex_pubsub_node_make_publish_stanza().
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_node_make_list_subscribers_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **subscriptions_node);
/**
 * muvex_pubsub_node_make_list_affiliates_stanza:
 * @self: a #MuvexPubsubNode
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @affiliations_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * See muvex_pubsub_node_make_publish_stanza().
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_node_make_list_affiliates_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **affiliations_node);
/**
 * muvex_pubsub_node_make_modify_affiliates_stanza:
 * @self: a #MuvexPubsubNode
 * @affiliates: (element-type MuvexPubsubAffiliation): the affiliations
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @affiliations_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * See muvex_pubsub_node_make_publish_stanza().
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_node_make_modify_affiliates_stanza (
    MuvexPubsubNode *self, GList *affiliates, MuvexNode **pubsub_node, MuvexNode **affiliations_node);
/**
 * muvex_pubsub_node_make_get_configuration_stanza:
 * @self: a #MuvexPubsubNode
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @configure_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * See muvex_pubsub_node_make_publish_stanza().
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_node_make_get_configuration_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **configure_node);

/**
 * muvex_pubsub_node_subscribe_async:
 * @self: a #MuvexPubsubNode
 * @jid: the JID to subscribe, not NULL
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * Requests on this node, sent through its porter; the callback runs in
 * the thread-default main context of the caller of _async.  Each _finish
 * returns FALSE or NULL with @error set when the IQ failed, was
 * cancelled, or its reply is an error or malformed.  subscribe_finish
 * returns a new MuvexPubsubSubscription (muvex_pubsub_subscription_free)
 * and get_configuration_finish a new data form (g_object_unref).  The
 * list _finish calls hand out, when @subscribers or @affiliates is not
 * NULL, a new list (muvex_pubsub_subscription_list_free or
 * muvex_pubsub_affiliation_list_free), which is NULL on failure.
 */
void muvex_pubsub_node_subscribe_async (MuvexPubsubNode *self, const gchar *jid, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_node_subscribe_finish:
 * @self: a #MuvexPubsubNode
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_node_subscribe_async().
 *
 * Returns: (transfer full) (nullable): the subscription, or NULL
 */
MuvexPubsubSubscription *muvex_pubsub_node_subscribe_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GError **error);
/**
 * muvex_pubsub_node_unsubscribe_async:
 * @self: a #MuvexPubsubNode
 * @jid: the subscribed JID, not NULL
 * @subid: (nullable): the subscription id, or NULL
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_pubsub_node_subscribe_async().
 */
void muvex_pubsub_node_unsubscribe_async (MuvexPubsubNode *self, const gchar *jid, const gchar *subid,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_node_unsubscribe_finish:
 * @self: a #MuvexPubsubNode
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_node_subscribe_async().
 */
gboolean muvex_pubsub_node_unsubscribe_finish (MuvexPubsubNode *self, GAsyncResult *result, GError **error);
/**
 * muvex_pubsub_node_delete_async:
 * @self: a #MuvexPubsubNode
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_pubsub_node_subscribe_async().
 */
void muvex_pubsub_node_delete_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_node_delete_finish:
 * @self: a #MuvexPubsubNode
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_node_subscribe_async().
 */
gboolean muvex_pubsub_node_delete_finish (MuvexPubsubNode *self, GAsyncResult *result, GError **error);
/**
 * muvex_pubsub_node_list_subscribers_async:
 * @self: a #MuvexPubsubNode
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_pubsub_node_subscribe_async().
 */
void muvex_pubsub_node_list_subscribers_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_node_list_subscribers_finish:
 * @self: a #MuvexPubsubNode
 * @result: the #GAsyncResult passed to the callback
 * @subscribers: (out) (optional) (transfer full) (element-type MuvexPubsubSubscription): where the list is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_node_subscribe_async().
 */
gboolean muvex_pubsub_node_list_subscribers_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GList **subscribers, GError **error);
/**
 * muvex_pubsub_node_list_affiliates_async:
 * @self: a #MuvexPubsubNode
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_pubsub_node_subscribe_async().
 */
void muvex_pubsub_node_list_affiliates_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_node_list_affiliates_finish:
 * @self: a #MuvexPubsubNode
 * @result: the #GAsyncResult passed to the callback
 * @affiliates: (out) (optional) (transfer full) (element-type MuvexPubsubAffiliation): where the list is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_node_subscribe_async().
 */
gboolean muvex_pubsub_node_list_affiliates_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GList **affiliates, GError **error);
/**
 * muvex_pubsub_node_modify_affiliates_async:
 * @self: a #MuvexPubsubNode
 * @affiliates: (element-type MuvexPubsubAffiliation): the affiliations
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_pubsub_node_subscribe_async().
 */
void muvex_pubsub_node_modify_affiliates_async (MuvexPubsubNode *self, GList *affiliates,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_node_modify_affiliates_finish:
 * @self: a #MuvexPubsubNode
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_node_subscribe_async().
 */
gboolean muvex_pubsub_node_modify_affiliates_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GError **error);
/**
 * muvex_pubsub_node_get_configuration_async:
 * @self: a #MuvexPubsubNode
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_pubsub_node_subscribe_async().
 */
void muvex_pubsub_node_get_configuration_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_node_get_configuration_finish:
 * @self: a #MuvexPubsubNode
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_node_subscribe_async().
 *
 * Returns: (transfer full) (nullable): the form, or NULL
 */
MuvexDataForm *muvex_pubsub_node_get_configuration_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GError **error);

/**
 * muvex_pubsub_node_parse_affiliations:
 * @self: a #MuvexPubsubNode
 * @affiliations_node: the "affiliations" element of a reply
 *
 * A new list of MuvexPubsubAffiliation read from an "affiliations"
 * element; malformed entries are skipped.
 *
 * Returns: (transfer full) (element-type MuvexPubsubAffiliation): the affiliations
 */
GList *muvex_pubsub_node_parse_affiliations (MuvexPubsubNode *self, MuvexNode *affiliations_node);

/* The table mapping event elements to node signals. */
typedef void (*MuvexPubsubNodeEventHandler) (
    MuvexPubsubNode *self, MuvexStanza *event_stanza, MuvexNode *event_node, MuvexNode *action_node);
typedef struct {
  const gchar *action;
  MuvexPubsubNodeEventHandler method;
} MuvexPubsubNodeEventMapping;
/**
 * _muvex_pubsub_node_get_event_mappings:
 * @n_mappings: (out) (optional): where their number is put, or NULL
 *
 * Returns: (transfer none) (array length=n_mappings): the mappings
 */
const MuvexPubsubNodeEventMapping *_muvex_pubsub_node_get_event_mappings (guint *n_mappings);

/* Affiliation records are a boxed type (copied and freed as below). */
GType muvex_pubsub_affiliation_get_type (void);
#define MUVEX_TYPE_PUBSUB_AFFILIATION (muvex_pubsub_affiliation_get_type ())
/**
 * muvex_pubsub_affiliation_new:
 * @node: the node the affiliation is with (referenced)
 * @jid: the affiliated entity's JID (copied)
 * @state: the affiliation
 *
 * Affiliation records (a boxed type): _new refs @node and copies @jid;
 * _copy makes a new record the same way and _free drops both.  The list
 * calls deep-copy and free lists of records.
 *
 * Returns: (transfer full): the record
 */
MuvexPubsubAffiliation *muvex_pubsub_affiliation_new (
    MuvexPubsubNode *node, const gchar *jid, MuvexPubsubAffiliationState state);
/**
 * muvex_pubsub_affiliation_copy:
 * @aff: a #MuvexPubsubAffiliation
 *
 * See muvex_pubsub_affiliation_new().
 *
 * Returns: (transfer full): the copy
 */
MuvexPubsubAffiliation *muvex_pubsub_affiliation_copy (MuvexPubsubAffiliation *aff);
/**
 * muvex_pubsub_affiliation_free: (skip)
 * @aff: a #MuvexPubsubAffiliation
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_pubsub_affiliation_free (MuvexPubsubAffiliation *aff);
/**
 * muvex_pubsub_affiliation_list_copy:
 * @affs: (element-type MuvexPubsubAffiliation): the records
 *
 * See muvex_pubsub_affiliation_new().
 *
 * Returns: (transfer full) (element-type MuvexPubsubAffiliation): the copy
 */
GList *muvex_pubsub_affiliation_list_copy (GList *affs);
/**
 * muvex_pubsub_affiliation_list_free: (skip)
 * @affs: (element-type MuvexPubsubAffiliation): the records
 *
 * See muvex_pubsub_affiliation_new().  C only: Python frees the records it holds itself.
 */
void muvex_pubsub_affiliation_list_free (GList *affs);

/* ---- services ---- */

/* The service's type. */
GType muvex_pubsub_service_get_type (void);
#define MUVEX_TYPE_PUBSUB_SERVICE (muvex_pubsub_service_get_type ())
#define MUVEX_PUBSUB_SERVICE(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_PUBSUB_SERVICE, MuvexPubsubService))
#define MUVEX_IS_PUBSUB_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_PUBSUB_SERVICE))
#define MUVEX_PUBSUB_SERVICE_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_PUBSUB_SERVICE, MuvexPubsubServiceClass))

/**
 * muvex_pubsub_service_new:
 * @session: the session whose porter the service's requests go through
 * @jid: the JID of the publish-subscribe service
 *
 * A new service object (g_object_unref) for the pubsub service at @jid
 * on @session; get_porter returns the session's porter it uses (transfer
 * none).
 *
 * Returns: (transfer full): the service
 */
MuvexPubsubService *muvex_pubsub_service_new (MuvexSession *session, const gchar *jid);
/**
 * muvex_pubsub_service_get_porter:
 * @self: a #MuvexPubsubService
 *
 * See muvex_pubsub_service_new().
 *
 * Returns: (transfer none): the porter
 */
MuvexPorter *muvex_pubsub_service_get_porter (MuvexPubsubService *self);
/**
 * muvex_pubsub_service_ensure_node:
 * @self: a #MuvexPubsubService
 * @name: the node's name
 *
 * The node object for @name as a new reference, created when needed.
 *
 * Returns: (transfer full): the node
 */
MuvexPubsubNode *muvex_pubsub_service_ensure_node (MuvexPubsubService *self, const gchar *name);
/**
 * muvex_pubsub_service_lookup_node:
 * @self: a #MuvexPubsubService
 * @name: the node's name
 *
 * The existing node object for @name (no new reference), or NULL.
 *
 * Returns: (transfer none) (nullable): the node, or NULL
 */
MuvexPubsubNode *muvex_pubsub_service_lookup_node (MuvexPubsubService *self, const gchar *name);

/**
 * muvex_pubsub_service_get_default_node_configuration_async:
 * @self: a #MuvexPubsubService
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * Requests on the service, following the node requests' rules: the
 * callback runs in the caller's thread-default main context and each
 * _finish returns FALSE or NULL with @error set on failure.
 * get_default_node_configuration_finish returns a new data form
 * (g_object_unref).  retrieve_subscriptions_finish hands out a new list
 * (muvex_pubsub_subscription_list_free) when @subscriptions is not NULL.
 * The create_*_stanza builders return a new stanza and fill the optional
 * out nodes owned by it.
 */
void muvex_pubsub_service_get_default_node_configuration_async (
    MuvexPubsubService *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_service_get_default_node_configuration_finish:
 * @self: a #MuvexPubsubService
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_service_get_default_node_configuration_async().
 *
 * Returns: (transfer full) (nullable): the form, or NULL
 */
MuvexDataForm *muvex_pubsub_service_get_default_node_configuration_finish (
    MuvexPubsubService *self, GAsyncResult *result, GError **error);

/**
 * muvex_pubsub_service_create_retrieve_subscriptions_stanza:
 * @self: a #MuvexPubsubService
 * @node: (nullable): the node, or NULL for every node
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @subscriptions_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * The user's subscriptions on the service, to @node only when it is not
 * NULL; the rules are those of the requests above.
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_service_create_retrieve_subscriptions_stanza (
    MuvexPubsubService *self, MuvexPubsubNode *node, MuvexNode **pubsub_node, MuvexNode **subscriptions_node);
/**
 * muvex_pubsub_service_retrieve_subscriptions_async:
 * @self: a #MuvexPubsubService
 * @node: (nullable): the node, or NULL for every node
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_pubsub_service_create_retrieve_subscriptions_stanza().
 */
void muvex_pubsub_service_retrieve_subscriptions_async (MuvexPubsubService *self, MuvexPubsubNode *node,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_service_retrieve_subscriptions_finish:
 * @self: a #MuvexPubsubService
 * @result: the #GAsyncResult passed to the callback
 * @subscriptions: (out) (optional) (transfer full) (element-type MuvexPubsubSubscription): where the list is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_service_create_retrieve_subscriptions_stanza().
 */
gboolean muvex_pubsub_service_retrieve_subscriptions_finish (
    MuvexPubsubService *self, GAsyncResult *result, GList **subscriptions, GError **error);

/**
 * muvex_pubsub_service_create_create_node_stanza:
 * @self: a #MuvexPubsubService
 * @name: (nullable): the node name, or NULL for an instant node
 * @config: (nullable): the configuration, or NULL
 * @pubsub_node: (out) (optional) (transfer none): where the element is put, or NULL
 * @create_node: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * Node creation: @name NULL asks for an instant node, @config (optional)
 * configures it.  create_node_finish returns a new reference to the node
 * object, or NULL with @error set.  handle_create_node_reply takes the
 * reply's "create" element (NULL when the reply had none), finds the node
 * name there or uses @requested_name, and returns a new reference to the
 * node object, or NULL with a MUVEX_PUBSUB_SERVICE_ERROR when there is no
 * name to use.
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pubsub_service_create_create_node_stanza (MuvexPubsubService *self, const gchar *name,
    MuvexDataForm *config, MuvexNode **pubsub_node, MuvexNode **create_node);
/**
 * muvex_pubsub_service_create_node_async:
 * @self: a #MuvexPubsubService
 * @name: (nullable): the node name, or NULL for an instant node
 * @config: (nullable): the configuration, or NULL
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_pubsub_service_create_create_node_stanza().
 */
void muvex_pubsub_service_create_node_async (MuvexPubsubService *self, const gchar *name,
    MuvexDataForm *config, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pubsub_service_create_node_finish:
 * @self: a #MuvexPubsubService
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_service_create_create_node_stanza().
 *
 * Returns: (transfer full) (nullable): the node, or NULL
 */
MuvexPubsubNode *muvex_pubsub_service_create_node_finish (
    MuvexPubsubService *self, GAsyncResult *result, GError **error);
/**
 * muvex_pubsub_service_handle_create_node_reply:
 * @self: a #MuvexPubsubService
 * @create_tree: (nullable): the reply's create element, or NULL
 * @requested_name: the name asked for in the request (NULL for an instant node)
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pubsub_service_create_create_node_stanza().
 *
 * Returns: (transfer full) (nullable): the node, or NULL
 */
MuvexPubsubNode *muvex_pubsub_service_handle_create_node_reply (
    MuvexPubsubService *self, MuvexNodeTree *create_tree, const gchar *requested_name, GError **error);

/**
 * muvex_pubsub_service_parse_subscription:
 * @self: a #MuvexPubsubService
 * @subscription_node: the "subscription" element
 * @parent_node_attr: (nullable): the node name, or NULL
 * @error: return location for a #GError, or NULL
 *
 * Subscription parsing.  parse_subscription reads one "subscription"
 * element (the node name from @parent_node_attr when given, else from its
 * own node attribute) into a new record (muvex_pubsub_subscription_free),
 * or returns NULL with a MUVEX_PUBSUB_SERVICE_ERROR when it is malformed.
 * parse_subscriptions returns a new list of the records of a
 * "subscriptions" element (muvex_pubsub_subscription_list_free),
 * skipping malformed ones; @subscription_nodes, when not NULL, receives a
 * parallel list of the elements they came from (free the list only; the
 * elements belong to the caller's stanza).
 *
 * Returns: (transfer full) (nullable): the subscription, or NULL
 */
MuvexPubsubSubscription *muvex_pubsub_service_parse_subscription (
    MuvexPubsubService *self, MuvexNode *subscription_node, const gchar *parent_node_attr, GError **error);
/**
 * muvex_pubsub_service_parse_subscriptions:
 * @self: a #MuvexPubsubService
 * @subscriptions_node: the "subscriptions" element
 * @subscription_nodes: (out) (optional) (transfer container) (element-type MuvexNode): where the elements are put, or NULL
 *
 * See muvex_pubsub_service_parse_subscription().
 *
 * Returns: (transfer full) (element-type MuvexPubsubSubscription): the subscriptions
 */
GList *muvex_pubsub_service_parse_subscriptions (
    MuvexPubsubService *self, MuvexNode *subscriptions_node, GList **subscription_nodes);

/* Subscription records are a boxed type (copied and freed as below). */
GType muvex_pubsub_subscription_get_type (void);
#define MUVEX_TYPE_PUBSUB_SUBSCRIPTION (muvex_pubsub_subscription_get_type ())
/**
 * muvex_pubsub_subscription_new:
 * @node: (nullable): the node, or NULL
 * @jid: the subscribed entity's JID (copied)
 * @state: the subscription's state
 * @subid: the subscription id (copied; NULL when the service gave none)
 *
 * Subscription records (a boxed type): _new refs @node when not NULL and
 * copies the strings; _copy makes a new record the same way and _free
 * drops them.  The list calls deep-copy and free lists of records.
 *
 * Returns: (transfer full): the record
 */
MuvexPubsubSubscription *muvex_pubsub_subscription_new (
    MuvexPubsubNode *node, const gchar *jid, MuvexPubsubSubscriptionState state, const gchar *subid);
/**
 * muvex_pubsub_subscription_copy:
 * @sub: a #MuvexPubsubSubscription
 *
 * See muvex_pubsub_subscription_new().
 *
 * Returns: (transfer full): the copy
 */
MuvexPubsubSubscription *muvex_pubsub_subscription_copy (MuvexPubsubSubscription *sub);
/**
 * muvex_pubsub_subscription_free: (skip)
 * @sub: a #MuvexPubsubSubscription
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_pubsub_subscription_free (MuvexPubsubSubscription *sub);
/**
 * muvex_pubsub_subscription_list_copy:
 * @subs: (element-type MuvexPubsubSubscription): the records
 *
 * See muvex_pubsub_subscription_new().
 *
 * Returns: (transfer full) (element-type MuvexPubsubSubscription): the copy
 */
GList *muvex_pubsub_subscription_list_copy (GList *subs);
/**
 * muvex_pubsub_subscription_list_free: (skip)
 * @subs: (element-type MuvexPubsubSubscription): the records
 *
 * See muvex_pubsub_subscription_new().  C only: Python frees the records it holds itself.
 */
void muvex_pubsub_subscription_list_free (GList *subs);

/* ---- personal eventing ---- */

/* The personal-eventing service's type. */
GType muvex_pep_service_get_type (void);
#define MUVEX_TYPE_PEP_SERVICE (muvex_pep_service_get_type ())
#define MUVEX_PEP_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_PEP_SERVICE, MuvexPepService))
#define MUVEX_IS_PEP_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_PEP_SERVICE))

/**
 * muvex_pep_service_new:
 * @node: the namespace of the node, such as "http://jabber.org/protocol/geoloc"
 * @subscribe: the value of the "subscribe" property, TRUE when the node's notifications are wanted
 *
 * A new personal eventing service (g_object_unref) for the node
 * namespace @node, not yet started; @subscribe is kept as the construct-only
 * "subscribe" property.
 *
 * Returns: (transfer full): the service
 */
MuvexPepService *muvex_pep_service_new (const gchar *node, gboolean subscribe);
/**
 * muvex_pep_service_start:
 * @self: a #MuvexPepService
 * @session: the session to follow, with its porter and contact factory; the service does not reference
 *     it, so it must outlive the service
 *
 * Binds the service to @session and starts following its notifications.
 */
void muvex_pep_service_start (MuvexPepService *self, MuvexSession *session);
/**
 * muvex_pep_service_get_async:
 * @self: a #MuvexPepService
 * @contact: the contact whose item is asked for
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context once the server has answered
 * @user_data: data passed to @callback
 *
 * Asks @contact for its current item; _finish returns the reply (unref
 * it) and, when asked, its first item (owned by the reply).
 */
void muvex_pep_service_get_async (MuvexPepService *self, MuvexBareContact *contact, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_pep_service_get_finish:
 * @self: a #MuvexPepService
 * @result: the #GAsyncResult passed to the callback
 * @item: (out) (optional) (transfer none): where the element is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_pep_service_get_async().
 *
 * Returns: (transfer full) (nullable): the reply, or NULL
 */
MuvexStanza *muvex_pep_service_get_finish (
    MuvexPepService *self, GAsyncResult *result, MuvexNode **item, GError **error);
/**
 * muvex_pep_service_make_publish_stanza:
 * @self: a #MuvexPepService
 * @item: (out) (optional) (transfer none): where the element is put, or NULL
 *
 * A new publish IQ (g_object_unref) for the service's node on the user's
 * own account; @item, when not NULL, receives its item element (owned by
 * the stanza).
 *
 * Returns: (transfer full): the request
 */
MuvexStanza *muvex_pep_service_make_publish_stanza (MuvexPepService *self, MuvexNode **item);

G_END_DECLS

#endif
