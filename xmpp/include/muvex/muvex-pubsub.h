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

/* A new IQ of @sub_type to @service (or nobody) holding "pubsub" in
 * @pubsub_ns with an empty @action_name child; the out nodes are optional. */
MuvexStanza *muvex_pubsub_make_stanza (const gchar *service, MuvexStanzaSubType sub_type,
    const gchar *pubsub_ns, const gchar *action_name, MuvexNode **pubsub_node, MuvexNode **action_node);
MuvexStanza *muvex_pubsub_make_publish_stanza (const gchar *service, const gchar *node,
    MuvexNode **pubsub_out, MuvexNode **publish_out, MuvexNode **item_out);
/* A headline message from @from carrying an items event for @node. */
MuvexStanza *muvex_pubsub_make_event_stanza (const gchar *node, const gchar *from, MuvexNode **item_out);

/* Finds "pubsub" in @pubsub_ns and its @child_name child in @reply; the
 * child is handed out as a new tree (unref it).  With @body_optional a
 * missing element is no error. */
gboolean muvex_pubsub_distill_stanza (MuvexStanza *reply, const gchar *pubsub_ns, const gchar *child_name,
    gboolean body_optional, MuvexNodeTree **child_out, GError **error);
/* Finish an IQ sent with muvex_porter_send_iq_async() on @source (the
 * porter) and distill its reply as above (body required, optional, or only
 * checked for being no error). */
gboolean muvex_pubsub_distill_iq_reply (GObject *source, GAsyncResult *res, const gchar *pubsub_ns,
    const gchar *child_name, MuvexNodeTree **child_out, GError **error);
gboolean muvex_pubsub_distill_ambivalent_iq_reply (GObject *source, GAsyncResult *res, const gchar *pubsub_ns,
    const gchar *child_name, MuvexNodeTree **child_out, GError **error);
gboolean muvex_pubsub_distill_void_iq_reply (GObject *source, GAsyncResult *res, GError **error);

/* Sends a PEP event to every link-local peer that wants its node's
 * notifications, and to the user's own link-local contact. */
void muvex_send_ll_pep_event (MuvexSession *session, MuvexStanza *stanza);

/* ---- nodes ---- */

/* The node's type. */
GType muvex_pubsub_node_get_type (void);
#define MUVEX_TYPE_PUBSUB_NODE (muvex_pubsub_node_get_type ())
#define MUVEX_PUBSUB_NODE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_PUBSUB_NODE, MuvexPubsubNode))
#define MUVEX_IS_PUBSUB_NODE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_PUBSUB_NODE))

/* The node's name and the porter its requests go through, both owned by
 * the node (transfer none). */
const gchar *muvex_pubsub_node_get_name (MuvexPubsubNode *self);
MuvexPorter *muvex_pubsub_node_get_porter (MuvexPubsubNode *self);

/* Builders of the IQ requests on this node, addressed to the node's
 * service: each returns a new stanza (g_object_unref) and fills the
 * optional out nodes with its pubsub and action elements, which belong to
 * the stanza.  The subscribe and unsubscribe requests name @jid, which
 * must not be NULL (and @subid when given); the modify request lists each
 * affiliation of @affiliates (a list of MuvexPubsubAffiliation, left to
 * the caller), warning about and writing no attributes for an entry with
 * no jid, an unknown state or another node. */
MuvexStanza *muvex_pubsub_node_make_publish_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_out, MuvexNode **publish_out, MuvexNode **item_out);
MuvexStanza *muvex_pubsub_node_make_subscribe_stanza (
    MuvexPubsubNode *self, const gchar *jid, MuvexNode **pubsub_node, MuvexNode **subscribe_node);
MuvexStanza *muvex_pubsub_node_make_unsubscribe_stanza (MuvexPubsubNode *self, const gchar *jid,
    const gchar *subid, MuvexNode **pubsub_node, MuvexNode **unsubscribe_node);
MuvexStanza *muvex_pubsub_node_make_delete_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **delete_node);
MuvexStanza *muvex_pubsub_node_make_list_subscribers_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **subscriptions_node);
MuvexStanza *muvex_pubsub_node_make_list_affiliates_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **affiliations_node);
MuvexStanza *muvex_pubsub_node_make_modify_affiliates_stanza (
    MuvexPubsubNode *self, GList *affiliates, MuvexNode **pubsub_node, MuvexNode **affiliations_node);
MuvexStanza *muvex_pubsub_node_make_get_configuration_stanza (
    MuvexPubsubNode *self, MuvexNode **pubsub_node, MuvexNode **configure_node);

/* Requests on this node, sent through its porter; the callback runs in
 * the thread-default main context of the caller of _async.  Each _finish
 * returns FALSE or NULL with @error set when the IQ failed, was
 * cancelled, or its reply is an error or malformed.  subscribe_finish
 * returns a new MuvexPubsubSubscription (muvex_pubsub_subscription_free)
 * and get_configuration_finish a new data form (g_object_unref).  The
 * list _finish calls hand out, when @subscribers or @affiliates is not
 * NULL, a new list (muvex_pubsub_subscription_list_free or
 * muvex_pubsub_affiliation_list_free), which is NULL on failure. */
void muvex_pubsub_node_subscribe_async (MuvexPubsubNode *self, const gchar *jid, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
MuvexPubsubSubscription *muvex_pubsub_node_subscribe_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GError **error);
void muvex_pubsub_node_unsubscribe_async (MuvexPubsubNode *self, const gchar *jid, const gchar *subid,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean muvex_pubsub_node_unsubscribe_finish (MuvexPubsubNode *self, GAsyncResult *result, GError **error);
void muvex_pubsub_node_delete_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean muvex_pubsub_node_delete_finish (MuvexPubsubNode *self, GAsyncResult *result, GError **error);
void muvex_pubsub_node_list_subscribers_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean muvex_pubsub_node_list_subscribers_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GList **subscribers, GError **error);
void muvex_pubsub_node_list_affiliates_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean muvex_pubsub_node_list_affiliates_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GList **affiliates, GError **error);
void muvex_pubsub_node_modify_affiliates_async (MuvexPubsubNode *self, GList *affiliates,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean muvex_pubsub_node_modify_affiliates_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GError **error);
void muvex_pubsub_node_get_configuration_async (
    MuvexPubsubNode *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
MuvexDataForm *muvex_pubsub_node_get_configuration_finish (
    MuvexPubsubNode *self, GAsyncResult *result, GError **error);

/* A new list of MuvexPubsubAffiliation read from an "affiliations"
 * element; malformed entries are skipped. */
GList *muvex_pubsub_node_parse_affiliations (MuvexPubsubNode *self, MuvexNode *affiliations_node);

/* The table mapping event elements to node signals. */
typedef void (*MuvexPubsubNodeEventHandler) (
    MuvexPubsubNode *self, MuvexStanza *event_stanza, MuvexNode *event_node, MuvexNode *action_node);
typedef struct {
  const gchar *action;
  MuvexPubsubNodeEventHandler method;
} MuvexPubsubNodeEventMapping;
const MuvexPubsubNodeEventMapping *_muvex_pubsub_node_get_event_mappings (guint *n_mappings);

/* Affiliation records are a boxed type (copied and freed as below). */
GType muvex_pubsub_affiliation_get_type (void);
#define MUVEX_TYPE_PUBSUB_AFFILIATION (muvex_pubsub_affiliation_get_type ())
/* Affiliation records (a boxed type): _new refs @node and copies @jid;
 * _copy makes a new record the same way and _free drops both.  The list
 * calls deep-copy and free lists of records. */
MuvexPubsubAffiliation *muvex_pubsub_affiliation_new (
    MuvexPubsubNode *node, const gchar *jid, MuvexPubsubAffiliationState state);
MuvexPubsubAffiliation *muvex_pubsub_affiliation_copy (MuvexPubsubAffiliation *aff);
void muvex_pubsub_affiliation_free (MuvexPubsubAffiliation *aff);
GList *muvex_pubsub_affiliation_list_copy (GList *affs);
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

/* A new service object (g_object_unref) for the pubsub service at @jid
 * on @session; get_porter returns the session's porter it uses (transfer
 * none). */
MuvexPubsubService *muvex_pubsub_service_new (MuvexSession *session, const gchar *jid);
MuvexPorter *muvex_pubsub_service_get_porter (MuvexPubsubService *self);
/* The node object for @name as a new reference, created when needed. */
MuvexPubsubNode *muvex_pubsub_service_ensure_node (MuvexPubsubService *self, const gchar *name);
/* The existing node object for @name (no new reference), or NULL. */
MuvexPubsubNode *muvex_pubsub_service_lookup_node (MuvexPubsubService *self, const gchar *name);

/* Requests on the service, following the node requests' rules: the
 * callback runs in the caller's thread-default main context and each
 * _finish returns FALSE or NULL with @error set on failure.
 * get_default_node_configuration_finish returns a new data form
 * (g_object_unref).  retrieve_subscriptions_finish hands out a new list
 * (muvex_pubsub_subscription_list_free) when @subscriptions is not NULL.
 * The create_*_stanza builders return a new stanza and fill the optional
 * out nodes owned by it. */
void muvex_pubsub_service_get_default_node_configuration_async (
    MuvexPubsubService *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
MuvexDataForm *muvex_pubsub_service_get_default_node_configuration_finish (
    MuvexPubsubService *self, GAsyncResult *result, GError **error);

/* The user's subscriptions on the service, to @node only when it is not
 * NULL; the rules are those of the requests above. */
MuvexStanza *muvex_pubsub_service_create_retrieve_subscriptions_stanza (
    MuvexPubsubService *self, MuvexPubsubNode *node, MuvexNode **pubsub_node, MuvexNode **subscriptions_node);
void muvex_pubsub_service_retrieve_subscriptions_async (MuvexPubsubService *self, MuvexPubsubNode *node,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean muvex_pubsub_service_retrieve_subscriptions_finish (
    MuvexPubsubService *self, GAsyncResult *result, GList **subscriptions, GError **error);

/* Node creation: @name NULL asks for an instant node, @config (optional)
 * configures it.  create_node_finish returns a new reference to the node
 * object, or NULL with @error set.  handle_create_node_reply takes the
 * reply's "create" element (NULL when the reply had none), finds the node
 * name there or uses @requested_name, and returns a new reference to the
 * node object, or NULL with a MUVEX_PUBSUB_SERVICE_ERROR when there is no
 * name to use. */
MuvexStanza *muvex_pubsub_service_create_create_node_stanza (MuvexPubsubService *self, const gchar *name,
    MuvexDataForm *config, MuvexNode **pubsub_node, MuvexNode **create_node);
void muvex_pubsub_service_create_node_async (MuvexPubsubService *self, const gchar *name,
    MuvexDataForm *config, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
MuvexPubsubNode *muvex_pubsub_service_create_node_finish (
    MuvexPubsubService *self, GAsyncResult *result, GError **error);
MuvexPubsubNode *muvex_pubsub_service_handle_create_node_reply (
    MuvexPubsubService *self, MuvexNodeTree *create_tree, const gchar *requested_name, GError **error);

/* Subscription parsing.  parse_subscription reads one "subscription"
 * element (the node name from @parent_node_attr when given, else from its
 * own node attribute) into a new record (muvex_pubsub_subscription_free),
 * or returns NULL with a MUVEX_PUBSUB_SERVICE_ERROR when it is malformed.
 * parse_subscriptions returns a new list of the records of a
 * "subscriptions" element (muvex_pubsub_subscription_list_free),
 * skipping malformed ones; @subscription_nodes, when not NULL, receives a
 * parallel list of the elements they came from (free the list only; the
 * elements belong to the caller's stanza). */
MuvexPubsubSubscription *muvex_pubsub_service_parse_subscription (
    MuvexPubsubService *self, MuvexNode *subscription_node, const gchar *parent_node_attr, GError **error);
GList *muvex_pubsub_service_parse_subscriptions (
    MuvexPubsubService *self, MuvexNode *subscriptions_node, GList **subscription_nodes);

/* Subscription records are a boxed type (copied and freed as below). */
GType muvex_pubsub_subscription_get_type (void);
#define MUVEX_TYPE_PUBSUB_SUBSCRIPTION (muvex_pubsub_subscription_get_type ())
/* Subscription records (a boxed type): _new refs @node when not NULL and
 * copies the strings; _copy makes a new record the same way and _free
 * drops them.  The list calls deep-copy and free lists of records. */
MuvexPubsubSubscription *muvex_pubsub_subscription_new (
    MuvexPubsubNode *node, const gchar *jid, MuvexPubsubSubscriptionState state, const gchar *subid);
MuvexPubsubSubscription *muvex_pubsub_subscription_copy (MuvexPubsubSubscription *sub);
void muvex_pubsub_subscription_free (MuvexPubsubSubscription *sub);
GList *muvex_pubsub_subscription_list_copy (GList *subs);
void muvex_pubsub_subscription_list_free (GList *subs);

/* ---- personal eventing ---- */

/* The personal-eventing service's type. */
GType muvex_pep_service_get_type (void);
#define MUVEX_TYPE_PEP_SERVICE (muvex_pep_service_get_type ())
#define MUVEX_PEP_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_PEP_SERVICE, MuvexPepService))
#define MUVEX_IS_PEP_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_PEP_SERVICE))

/* A new personal eventing service (g_object_unref) for the node
 * namespace @node, not yet started; @subscribe is kept as the construct-only
 * "subscribe" property. */
MuvexPepService *muvex_pep_service_new (const gchar *node, gboolean subscribe);
/* Binds the service to @session and starts following its notifications. */
void muvex_pep_service_start (MuvexPepService *self, MuvexSession *session);
/* Asks @contact for its current item; _finish returns the reply (unref
 * it) and, when asked, its first item (owned by the reply). */
void muvex_pep_service_get_async (MuvexPepService *self, MuvexBareContact *contact, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
MuvexStanza *muvex_pep_service_get_finish (
    MuvexPepService *self, GAsyncResult *result, MuvexNode **item, GError **error);
/* A new publish IQ (g_object_unref) for the service's node on the user's
 * own account; @item, when not NULL, receives its item element (owned by
 * the stanza). */
MuvexStanza *muvex_pep_service_make_publish_stanza (MuvexPepService *self, MuvexNode **item);

G_END_DECLS

#endif
