// Publish-subscribe services (node table, node creation, subscriptions,
// event routing) and the personal eventing service.
#include "muvex/muvex-pubsub.h"
#include "muvex-internal.h"
#include "muvex/muvex-utils.h"
#include "muvex-signals-marshal.h"

#include <cstring>

/* ---- subscription records ---- */

G_DEFINE_BOXED_TYPE (MuvexPubsubSubscription, muvex_pubsub_subscription, muvex_pubsub_subscription_copy,
    muvex_pubsub_subscription_free)

MuvexPubsubSubscription *
muvex_pubsub_subscription_new (
    MuvexPubsubNode *node, const gchar *jid, MuvexPubsubSubscriptionState state, const gchar *subid)
{
  // The new record holds its own reference on the node and its own copies of both strings, so the
  // caller keeps what it passed in. A NULL node is allowed and skips g_object_ref, which rejects
  // NULL; g_strdup turns a NULL jid or subid into NULL.
  MuvexPubsubSubscription *s = g_slice_new0 (MuvexPubsubSubscription);
  s->node = node != NULL ? MUVEX_PUBSUB_NODE (g_object_ref (node)) : NULL;
  s->jid = g_strdup (jid);
  s->state = state;
  s->subid = g_strdup (subid);
  return s;
}

// Goes through the constructor, so the copy duplicates the strings but shares the node object,
// adding one reference to it. Original and copy can then be freed in either order. This is also
// the copy function of the boxed type, so it runs when a GValue holding a subscription is copied.
MuvexPubsubSubscription *
muvex_pubsub_subscription_copy (MuvexPubsubSubscription *sub)
{
  g_return_val_if_fail (sub != NULL, NULL);
  return muvex_pubsub_subscription_new (sub->node, sub->jid, sub->state, sub->subid);
}

void
muvex_pubsub_subscription_free (MuvexPubsubSubscription *sub)
{
  g_return_if_fail (sub != NULL);
  // Mirrors the constructor: a record made without a node has no reference to drop. The strings
  // need no such test because g_free accepts NULL.
  if (sub->node != NULL)
    g_object_unref (sub->node);
  g_free (sub->jid);
  g_free (sub->subid);
  g_slice_free (MuvexPubsubSubscription, sub);
}

// Copies the records as well as the list cells, so the result must be released with
// muvex_pubsub_subscription_list_free; g_list_free alone would leak the records and their node
// references.
GList *
muvex_pubsub_subscription_list_copy (GList *subs)
{
  return muvex_list_deep_copy (
      [] (gconstpointer s, gpointer) -> gpointer {
        // The callback type hands over a const pointer, while the copy function takes a mutable
        // one. The cast is needed for that signature; the record's fields are read, not changed,
        // though the node gains a reference.
        return muvex_pubsub_subscription_copy (
            static_cast<MuvexPubsubSubscription *> (const_cast<gpointer> (s)));
      },
      subs);
}

// NULL is the empty GList, so an empty result can be passed here without a test.
void
muvex_pubsub_subscription_list_free (GList *subs)
{
  g_list_free_full (subs, (GDestroyNotify) muvex_pubsub_subscription_free);
}

/* ---- the service ---- */

typedef struct {
  // User data for one porter handler. A record ties a row of the node event table to the service
  // that registered it, and keeps the id needed to unregister it. Both pointers are borrowed: the
  // table row must outlive the record, and the service frees its records in dispose.
  const MuvexPubsubNodeEventMapping *mapping;
  MuvexPubsubService *self;
  guint handler_id;
} EventHandlerRecord;

// The session pointer is borrowed, while the porter is a counted reference. A NULL porter marks a
// service that could not be set up or has been disposed, and the request and node methods test for
// it first. The nodes table maps names to node objects without owning them, and trampolines holds
// the EventHandlerRecord of each registered handler.
struct _MuvexPubsubServicePrivate {
  MuvexSession *session;
  MuvexPorter *porter;
  gchar *jid;
  GHashTable *nodes;
  GList *trampolines;
  gboolean disposed;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexPubsubService, muvex_pubsub_service, G_TYPE_OBJECT)

enum {
  // Starts at 1 because GObject reserves property id 0.
  PROP_SESSION = 1,
  PROP_JID
};
enum {
  SIG_EVENT_RECEIVED,
  SIG_SUB_STATE_CHANGED,
  SIG_NODE_DELETED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

static void
muvex_pubsub_service_init (MuvexPubsubService *self)
{
  self->priv = static_cast<MuvexPubsubServicePrivate *> (muvex_pubsub_service_get_instance_private (self));
  // Keys are freed by the table, but values have no destroy function, since the table takes no
  // reference on nodes. A counted reference here would keep a node alive for as long as the
  // service; instead node_gone removes the entry when the node goes away. The table is made here,
  // ahead of constructed and any method call.
  self->priv->nodes = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
}

static void
service_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexPubsubServicePrivate *priv = MUVEX_PUBSUB_SERVICE (object)->priv;
  switch (id)
    {
    case PROP_SESSION:
      g_value_set_object (value, priv->session);
      break;
    case PROP_JID:
      g_value_set_string (value, priv->jid);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Both properties are construct-only, so each is set once per object and there is no earlier jid
// to free. The session is stored without taking a reference.
static void
service_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexPubsubServicePrivate *priv = MUVEX_PUBSUB_SERVICE (object)->priv;
  switch (id)
    {
    case PROP_SESSION:
      priv->session = MUVEX_SESSION (g_value_get_object (value));
      break;
    case PROP_JID:
      priv->jid = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Porter callback for a message that matched one row of the event table. It finds the node named
// in the action element, creating the object if needed, and runs the row's method on it. Signals
// that method emits on the node reach listeners of the service through the forwarders connected in
// pubsub_service_create_node. FALSE means the stanza was not dealt with here.
static gboolean
pubsub_service_propagate_event (MuvexPorter *porter, MuvexStanza *stanza, gpointer data)
{
  (void) porter;
  EventHandlerRecord *r = static_cast<EventHandlerRecord *> (data);
  MuvexPubsubService *self = r->self;
  g_assert (MUVEX_IS_PUBSUB_SERVICE (self));
  MuvexNode *event_node
      = muvex_node_get_child_ns (muvex_stanza_get_top_node (stanza), "event", MUVEX_XMPP_NS_PUBSUB_EVENT);
  // The pattern given at registration already requires the event element and the action child, so
  // a miss at either check is a programming error and logs a critical. A missing node attribute is
  // different: the pattern does not cover it, so it is tested quietly.
  g_return_val_if_fail (event_node != NULL, FALSE);
  MuvexNode *action_node = muvex_node_get_child (event_node, r->mapping->action);
  g_return_val_if_fail (action_node != NULL, FALSE);
  const gchar *name = muvex_node_get_attribute (action_node, "node");
  if (name == NULL)
    return FALSE;
  MuvexPubsubNode *node = muvex_pubsub_service_ensure_node (self, name);
  if (node == NULL)
    return FALSE;
  r->mapping->method (node, stanza, event_node, action_node);
  // Drops the reference from ensure_node. If nobody else holds the node, it is destroyed here and
  // node_gone takes it out of the table, so an event for an unused node leaves nothing behind.
  g_object_unref (node);
  return TRUE;
}

static void
service_constructed (GObject *object)
{
  MuvexPubsubService *self = MUVEX_PUBSUB_SERVICE (object);
  MuvexPubsubServicePrivate *priv = self->priv;
  // Runs after the construct-only properties are set, which is why session and jid can be checked
  // here. Each early return below leaves porter NULL; the object still exists, but its guarded
  // methods refuse to work.
  G_OBJECT_CLASS (muvex_pubsub_service_parent_class)->constructed (object);
  if (!_muvex_require_property (object, priv->session, "session")
      || !_muvex_require_property (object, priv->jid, "jid"))
    return;
  if (muvex_session_get_porter (priv->session) == NULL)
    {
      g_critical (
          "%s made with a session that has no porter: it refuses every call", G_OBJECT_TYPE_NAME (object));
      return;
    }
  priv->porter = MUVEX_PORTER (g_object_ref (muvex_session_get_porter (priv->session)));
  // One handler per table row, up to the row whose action is NULL. For a row with action "items",
  // the pattern matches a message from the service's jid that has an event element in the pubsub
  // event namespace with an items child. The row pointer is kept in the record, so the callback
  // knows which action matched.
  for (const MuvexPubsubNodeEventMapping *m = _muvex_pubsub_node_get_event_mappings (NULL); m->action != NULL;
       m++)
    {
      EventHandlerRecord *r = g_slice_new0 (EventHandlerRecord);
      r->mapping = m;
      r->self = self;
      r->handler_id = muvex_porter_register_handler_from (priv->porter, MUVEX_STANZA_TYPE_MESSAGE,
          MUVEX_STANZA_SUB_TYPE_NONE, priv->jid, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL,
          pubsub_service_propagate_event, r, '(', "event", ':', MUVEX_XMPP_NS_PUBSUB_EVENT, '(', m->action,
          ')', ')', 0);
      // The record must be reachable from the service, since dispose needs its handler id to
      // unregister and its address to free it.
      priv->trampolines = g_list_append (priv->trampolines, r);
    }
}

static void
service_dispose (GObject *object)
{
  MuvexPubsubServicePrivate *priv = MUVEX_PUBSUB_SERVICE (object)->priv;
  // GObject may run dispose more than once, so the flag keeps handlers from being unregistered and
  // records from being freed twice.
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      for (GList *l = priv->trampolines; l != NULL; l = l->next)
        {
          EventHandlerRecord *r = static_cast<EventHandlerRecord *> (l->data);
          // Unregister before freeing: the porter holds the record as callback data and would
          // otherwise call back with a freed pointer. The porter reference is dropped after the
          // loop because each pass still uses it. If construction stopped early, the list is empty
          // and the loop does not touch the NULL porter.
          muvex_porter_unregister_handler (priv->porter, r->handler_id);
          g_slice_free (EventHandlerRecord, r);
        }
      g_list_free (priv->trampolines);
      priv->trampolines = NULL;
      g_clear_object (&priv->porter);
    }
  G_OBJECT_CLASS (muvex_pubsub_service_parent_class)->dispose (object);
}

static void
service_finalize (GObject *object)
{
  MuvexPubsubServicePrivate *priv = MUVEX_PUBSUB_SERVICE (object)->priv;
  g_free (priv->jid);
  // Frees the table and its name keys. The node objects are not unreferenced, because the table
  // holds no references on them.
  g_hash_table_unref (priv->nodes);
  G_OBJECT_CLASS (muvex_pubsub_service_parent_class)->finalize (object);
}

static void
muvex_pubsub_service_class_init (MuvexPubsubServiceClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = service_get_property;
  oc->set_property = service_set_property;
  oc->constructed = service_constructed;
  oc->dispose = service_dispose;
  oc->finalize = service_finalize;
  // Default type for nodes made by this service. A subclass inherits the value with the class
  // structure and can replace it in its own class_init with a type derived from the pubsub node
  // type; pubsub_service_create_node checks that before using it.
  klass->node_object_type = MUVEX_TYPE_PUBSUB_NODE;
  // G_PARAM_STATIC_STRINGS tells GObject to keep pointers to the name, nick and blurb instead of
  // copying them, so these must stay string literals or otherwise live as long as the process.
  const GParamFlags f = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (oc, PROP_SESSION,
      g_param_spec_object ("session", "session", "the Muvex Session associated with this pubsub service",
          MUVEX_TYPE_SESSION, f));
  g_object_class_install_property (
      oc, PROP_JID, g_param_spec_string ("jid", "jid", "The jid of the pubsub service", NULL, f));

  GType t = G_TYPE_FROM_CLASS (klass);
  // The three signals repeat the node's own signals with the node added as first argument. The
  // stanza parts are passed as plain pointers, without copying or reference counting, so a handler
  // should not keep them beyond the emission. The argument types must agree in order with the
  // marshaller and with the g_signal_emit calls in the forwarders.
  signals[SIG_EVENT_RECEIVED] = g_signal_new ("event-received", t, GSignalFlags (0), 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_OBJECT_POINTER_POINTER_POINTER, G_TYPE_NONE, 5,
      MUVEX_TYPE_PUBSUB_NODE, MUVEX_TYPE_STANZA, G_TYPE_POINTER, G_TYPE_POINTER, G_TYPE_POINTER);
  signals[SIG_SUB_STATE_CHANGED] = g_signal_new ("subscription-state-changed", t, G_SIGNAL_RUN_LAST, 0, NULL,
      NULL, _muvex_signals_marshal_VOID__OBJECT_OBJECT_POINTER_POINTER_BOXED, G_TYPE_NONE, 5,
      MUVEX_TYPE_PUBSUB_NODE, MUVEX_TYPE_STANZA, G_TYPE_POINTER, G_TYPE_POINTER,
      MUVEX_TYPE_PUBSUB_SUBSCRIPTION);
  signals[SIG_NODE_DELETED] = g_signal_new ("node-deleted", t, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_OBJECT_POINTER_POINTER, G_TYPE_NONE, 4, MUVEX_TYPE_PUBSUB_NODE,
      MUVEX_TYPE_STANZA, G_TYPE_POINTER, G_TYPE_POINTER);
}

// Returns an object even when the session or its porter is missing; the problem is logged during
// construction, and muvex_pubsub_service_get_porter then returns NULL.
MuvexPubsubService *
muvex_pubsub_service_new (MuvexSession *session, const gchar *jid)
{
  return MUVEX_PUBSUB_SERVICE (
      g_object_new (MUVEX_TYPE_PUBSUB_SERVICE, "session", session, "jid", jid, NULL));
}

// The porter is returned without a new reference, and is NULL once the service has been disposed.
MuvexPorter *
muvex_pubsub_service_get_porter (MuvexPubsubService *self)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_SERVICE (self), NULL);
  return self->priv->porter;
}

static gboolean
is_dying_node (gpointer key, gpointer value, gpointer dying)
{
  (void) key;
  // Compares addresses and does not look inside the node, which is already being torn down when
  // this runs.
  return value == dying;
}

// Weak-reference callback for a node that is going away. The entry is found by scanning the
// values, since the node can no longer be asked for its name. Without this step a later lookup
// would return a dangling pointer; with it, the next ensure_node call for that name builds a fresh
// node.
static void
node_gone (gpointer data, GObject *dying)
{
  MuvexPubsubService *self = MUVEX_PUBSUB_SERVICE (data);
  g_hash_table_foreach_remove (self->priv->nodes, is_dying_node, dying);
}

// The next three forwarders repeat a node's signal on the service. They are connected with
// g_signal_connect, so the emitting node comes first and the service arrives last as user data,
// while g_signal_emit wants the service first and the node among the arguments.
static void
node_event_received (MuvexPubsubNode *node, MuvexStanza *stanza, MuvexNode *event, MuvexNode *items,
    GList *list, gpointer self)
{
  g_signal_emit (self, signals[SIG_EVENT_RECEIVED], 0, node, stanza, event, items, list);
}

static void
node_subscription_state_changed (MuvexPubsubNode *node, MuvexStanza *stanza, MuvexNode *event,
    MuvexNode *sub_node, MuvexPubsubSubscription *sub, gpointer self)
{
  g_signal_emit (self, signals[SIG_SUB_STATE_CHANGED], 0, node, stanza, event, sub_node, sub);
}

static void
node_deleted (MuvexPubsubNode *node, MuvexStanza *stanza, MuvexNode *event, MuvexNode *del, gpointer self)
{
  g_signal_emit (self, signals[SIG_NODE_DELETED], 0, node, stanza, event, del);
}

// Called when ensure_node finds no entry for the name, so the insert does not replace a live node.
// The reference from g_object_new passes to the caller; the table and the weak reference add none.
static MuvexPubsubNode *
pubsub_service_create_node (MuvexPubsubService *self, const gchar *name)
{
  MuvexPubsubServiceClass *klass = MUVEX_PUBSUB_SERVICE_GET_CLASS (self);
  // A subclass may have set any type. Creating an unrelated one would give an object that cannot
  // be used as a node, so a wrong type is logged and refused before g_object_new runs.
  if (!g_type_is_a (klass->node_object_type, MUVEX_TYPE_PUBSUB_NODE))
    {
      g_return_if_fail_warning (G_LOG_DOMAIN, "pubsub_service_create_node",
          "g_type_is_a (class->node_object_type, MUVEX_TYPE_PUBSUB_NODE)");
      return NULL;
    }
  MuvexPubsubNode *node
      = MUVEX_PUBSUB_NODE (g_object_new (klass->node_object_type, "service", self, "name", name, NULL));
  // The weak reference is what makes the uncounted pointer in the table usable, as it removes the
  // entry when the node goes away. The name is duplicated because the table frees its keys with
  // g_free.
  g_object_weak_ref (G_OBJECT (node), node_gone, self);
  g_hash_table_insert (self->priv->nodes, g_strdup (name), node);
  g_signal_connect (node, "event-received", G_CALLBACK (node_event_received), self);
  g_signal_connect (node, "subscription-state-changed", G_CALLBACK (node_subscription_state_changed), self);
  g_signal_connect (node, "deleted", G_CALLBACK (node_deleted), self);
  return node;
}

// Gives the same object for the same name as long as somebody holds it. On both paths the caller
// owns one reference: a fresh one for a node already in the table, or the creation reference for a
// new one. NULL comes back when a precondition fails or the class has an unsuitable node type.
MuvexPubsubNode *
muvex_pubsub_service_ensure_node (MuvexPubsubService *self, const gchar *name)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_SERVICE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  MuvexPubsubNode *node = static_cast<MuvexPubsubNode *> (g_hash_table_lookup (self->priv->nodes, name));
  if (node != NULL)
    return MUVEX_PUBSUB_NODE (g_object_ref (node));
  return pubsub_service_create_node (self, name);
}

// Unlike ensure_node, this creates nothing and returns a borrowed pointer. Take a reference to
// keep the node, because the table does not hold it. An unknown name gives NULL.
MuvexPubsubNode *
muvex_pubsub_service_lookup_node (MuvexPubsubService *self, const gchar *name)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_SERVICE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  return static_cast<MuvexPubsubNode *> (g_hash_table_lookup (self->priv->nodes, name));
}

/* ---- default configuration ---- */

static void
default_configuration_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  MuvexNodeTree *tree = NULL;
  GError *error = NULL;
  MuvexDataForm *form = NULL;
  // Two steps can fail, the reply and the parsing of its form, and both report through the same
  // error variable. Form being NULL afterwards therefore stands for either failure. The tree is
  // released once the form has been built from it.
  if (muvex_pubsub_distill_iq_reply (source, res, MUVEX_XMPP_NS_PUBSUB_OWNER, "default", &tree, &error))
    {
      form = muvex_data_form_new_from_form (muvex_node_tree_get_top_node (tree), &error);
      g_object_unref (tree);
    }
  if (form != NULL)
    g_task_return_pointer (task, form, NULL);
  else
    g_task_return_error (task, error);
  // Drops the reference that the async call created and handed over as callback data. The other
  // reply callbacks here end in the same way.
  g_object_unref (task);
}

void
muvex_pubsub_service_get_default_node_configuration_async (
    MuvexPubsubService *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_SERVICE (self));
  g_return_if_fail (self->priv->porter != NULL);
  // A GTask holds a reference on its source object, so the service stays alive until the reply has
  // been handled, even if the caller drops it meanwhile.
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, (gpointer) muvex_pubsub_service_get_default_node_configuration_async);
  MuvexStanza *iq = muvex_pubsub_make_stanza (
      self->priv->jid, MUVEX_STANZA_SUB_TYPE_GET, MUVEX_XMPP_NS_PUBSUB_OWNER, "default", NULL, NULL);
  muvex_porter_send_iq_async (self->priv->porter, iq, cancellable, default_configuration_cb, task);
  g_object_unref (iq);
}

MuvexDataForm *
muvex_pubsub_service_get_default_node_configuration_finish (
    MuvexPubsubService *self, GAsyncResult *result, GError **error)
{
  if (g_task_had_error (G_TASK (result)))
    return static_cast<MuvexDataForm *> (g_task_propagate_pointer (G_TASK (result), error));
  g_return_val_if_fail (g_task_is_valid (result, self), NULL);
  // Propagating moves the form out of the task to the caller, so a result can be taken once.
  return static_cast<MuvexDataForm *> (g_task_propagate_pointer (G_TASK (result), error));
}

/* ---- subscriptions ---- */

MuvexStanza *
muvex_pubsub_service_create_retrieve_subscriptions_stanza (
    MuvexPubsubService *self, MuvexPubsubNode *node, MuvexNode **pubsub_node, MuvexNode **subscriptions_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_SERVICE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  MuvexNode *subs;
  MuvexStanza *stanza = muvex_pubsub_make_stanza (
      self->priv->jid, MUVEX_STANZA_SUB_TYPE_GET, MUVEX_XMPP_NS_PUBSUB, "subscriptions", pubsub_node, &subs);
  if (node != NULL)
    muvex_node_set_attribute (subs, "node", muvex_pubsub_node_get_name (node));
  if (subscriptions_node != NULL)
    *subscriptions_node = subs;
  return stanza;
}

static void
retrieve_subscriptions_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  MuvexPubsubService *self = MUVEX_PUBSUB_SERVICE (g_task_get_source_object (task));
  MuvexNodeTree *tree = NULL;
  GError *error = NULL;
  if (muvex_pubsub_distill_iq_reply (source, res, MUVEX_XMPP_NS_PUBSUB, "subscriptions", &tree, &error))
    {
      GList *subs
          = muvex_pubsub_service_parse_subscriptions (self, muvex_node_tree_get_top_node (tree), NULL);
      g_object_unref (tree);
      // An empty list is NULL in GLib, so a NULL pointer here is still a success. That is why the
      // finish function returns a boolean apart from the list. The destroy function frees the list
      // if nobody collects the result.
      g_task_return_pointer (task, subs, (GDestroyNotify) muvex_pubsub_subscription_list_free);
    }
  else
    g_task_return_error (task, error);
  g_object_unref (task);
}

void
muvex_pubsub_service_retrieve_subscriptions_async (MuvexPubsubService *self, MuvexPubsubNode *node,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_SERVICE (self));
  g_return_if_fail (self->priv->porter != NULL);
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, (gpointer) muvex_pubsub_service_retrieve_subscriptions_async);
  MuvexStanza *iq = muvex_pubsub_service_create_retrieve_subscriptions_stanza (self, node, NULL, NULL);
  muvex_porter_send_iq_async (self->priv->porter, iq, cancellable, retrieve_subscriptions_cb, task);
  g_object_unref (iq);
}

gboolean
muvex_pubsub_service_retrieve_subscriptions_finish (
    MuvexPubsubService *self, GAsyncResult *result, GList **subscriptions, GError **error)
{
  // Cleared first, so the caller sees an empty list on each failing path.
  if (subscriptions != NULL)
    *subscriptions = NULL;
  // Covers a task that was cancelled as well as one that failed. Propagating moves the error to
  // the caller; the pointer it returns carries nothing.
  if (g_task_had_error (G_TASK (result)))
    {
      g_task_propagate_pointer (G_TASK (result), error);
      return FALSE;
    }
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  GList *list = static_cast<GList *> (g_task_propagate_pointer (G_TASK (result), error));
  // The caller gets a deep copy, to be released with muvex_pubsub_subscription_list_free. The
  // task's own list is freed right after, which also covers a caller that passed NULL and wants no
  // list.
  if (subscriptions != NULL)
    *subscriptions = muvex_pubsub_subscription_list_copy (list);
  muvex_pubsub_subscription_list_free (list);
  return TRUE;
}

// Turns one subscription element into a record, or returns NULL with an error. Checks run in the
// order node, jid, subscription, state, so an element lacking several is reported for the first.
// The node object is not created until all of them pass, so a malformed element leaves the table
// alone.
MuvexPubsubSubscription *
muvex_pubsub_service_parse_subscription (
    MuvexPubsubService *self, MuvexNode *subscription_node, const gchar *parent_node_attr, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_SERVICE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  const gchar *jid = muvex_node_get_attribute (subscription_node, "jid");
  const gchar *subscription = muvex_node_get_attribute (subscription_node, "subscription");
  const gchar *subid = muvex_node_get_attribute (subscription_node, "subid");
  // A name on the enclosing element wins over the one on the element itself: with parent "news"
  // and a child saying node="sport", the record refers to "news". The child's attribute is read
  // when the parent has none.
  const gchar *name
      = parent_node_attr != NULL ? parent_node_attr : muvex_node_get_attribute (subscription_node, "node");
  gint state;
  if (name == NULL)
    {
      g_set_error_literal (error, MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
          "<subscription> missing node='' attribute");
      return NULL;
    }
  if (jid == NULL)
    {
      g_set_error_literal (error, MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
          "<subscription> missing jid='' attribute");
      return NULL;
    }
  if (subscription == NULL)
    {
      g_set_error_literal (error, MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
          "<subscription> missing subscription='' attribute");
      return NULL;
    }
  // Maps the text to the enum value with that nick. State has no value before this succeeds, so it
  // must not be read on the failing path.
  if (!muvex_enum_from_nick (MUVEX_TYPE_PUBSUB_SUBSCRIPTION_STATE, subscription, &state))
    {
      g_set_error (error, MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
          "subscription='%s' is not a valid state", subscription);
      return NULL;
    }
  MuvexPubsubNode *node = muvex_pubsub_service_ensure_node (self, name);
  if (node == NULL)
    {
      g_set_error_literal (error, MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
          "the service cannot make node objects");
      return NULL;
    }
  MuvexPubsubSubscription *sub
      = muvex_pubsub_subscription_new (node, jid, MuvexPubsubSubscriptionState (state), subid);
  // The record took its own reference on the node, so the one from ensure_node is surplus. From
  // here the record keeps the node, and with it the table entry, alive.
  g_object_unref (node);
  return sub;
}

// Malformed entries are skipped instead of failing the whole reply. The two lists stay in step: of
// three children where the second lacks a jid, both results hold two cells, for the first and
// third child. The caller owns both lists, but the elements in subscription_nodes belong to the
// stanza tree, so free that list's cells alone.
GList *
muvex_pubsub_service_parse_subscriptions (
    MuvexPubsubService *self, MuvexNode *subscriptions_node, GList **subscription_nodes)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_SERVICE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  const gchar *parent = muvex_node_get_attribute (subscriptions_node, "node");
  GQueue subs = G_QUEUE_INIT, nodes = G_QUEUE_INIT;
  MuvexNodeIter i;
  MuvexNode *n;
  muvex_node_iter_init (&i, subscriptions_node, "subscription", NULL);
  while (muvex_node_iter_next (&i, &n))
    {
      GError *error = NULL;
      MuvexPubsubSubscription *sub = muvex_pubsub_service_parse_subscription (self, n, parent, &error);
      if (sub == NULL)
        {
          g_clear_error (&error);
          continue;
        }
      g_queue_push_tail (&subs, sub);
      g_queue_push_tail (&nodes, n);
    }
  if (subscription_nodes != NULL)
    *subscription_nodes = nodes.head;
  else
    g_queue_clear (&nodes);
  // The queues live on the stack, but their cells are allocated separately, so returning the head
  // hands over a normal GList. GQueue is used because it appends in constant time while keeping
  // document order.
  return subs.head;
}

/* ---- node creation ---- */

MuvexStanza *
muvex_pubsub_service_create_create_node_stanza (MuvexPubsubService *self, const gchar *name,
    MuvexDataForm *config, MuvexNode **pubsub_node, MuvexNode **create_node)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_SERVICE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  MuvexNode *pubsub, *create;
  MuvexStanza *stanza = muvex_pubsub_make_stanza (
      self->priv->jid, MUVEX_STANZA_SUB_TYPE_SET, MUVEX_XMPP_NS_PUBSUB, "create", &pubsub, &create);
  // Leaving the name out asks the server to choose one, a so-called instant node. The reply must
  // then carry the name, as muvex_pubsub_service_handle_create_node_reply checks.
  if (name != NULL)
    muvex_node_set_attribute (create, "node", name);
  // The configure element is added under the pubsub element, as a sibling of create and not inside
  // it.
  if (config != NULL)
    muvex_data_form_submit (config, muvex_node_add_child (pubsub, "configure"));
  if (pubsub_node != NULL)
    *pubsub_node = pubsub;
  if (create_node != NULL)
    *create_node = create;
  return stanza;
}

// Works out the name of the created node and returns its object with a reference for the caller. A
// tree in the reply takes priority: if "a" was requested and the reply names "b", the result is
// node "b". A NULL tree stands for a success reply without content, so the requested name is used;
// if that is NULL too, the name is unknown and the call fails.
MuvexPubsubNode *
muvex_pubsub_service_handle_create_node_reply (
    MuvexPubsubService *self, MuvexNodeTree *create_tree, const gchar *requested_name, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_PUBSUB_SERVICE (self), NULL);
  g_return_val_if_fail (self->priv->porter != NULL, NULL);
  const gchar *name;
  if (create_tree != NULL)
    {
      name = muvex_node_get_attribute (muvex_node_tree_get_top_node (create_tree), "node");
      if (name == NULL)
        {
          g_set_error_literal (error, MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
              "reply doesn't contain node='' attribute");
          return NULL;
        }
    }
  else
    {
      name = requested_name;
      if (name == NULL)
        {
          g_set_error_literal (error, MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
              "requested an instant node, but the server did not report "
              "the newly-created node's name");
          return NULL;
        }
    }
  MuvexPubsubNode *node = muvex_pubsub_service_ensure_node (self, name);
  if (node == NULL)
    g_set_error_literal (error, MUVEX_PUBSUB_SERVICE_ERROR, MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY,
        "the service cannot make node objects");
  return node;
}

static void
create_node_iq_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  MuvexPubsubService *self = MUVEX_PUBSUB_SERVICE (g_task_get_source_object (task));
  MuvexNodeTree *tree = NULL;
  GError *error = NULL;
  if (!muvex_pubsub_distill_ambivalent_iq_reply (source, res, MUVEX_XMPP_NS_PUBSUB, "create", &tree, &error))
    {
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  const gchar *requested = static_cast<const gchar *> (g_object_get_data (G_OBJECT (task), "requested-name"));
  MuvexPubsubNode *node = muvex_pubsub_service_handle_create_node_reply (self, tree, requested, &error);
  // The ambivalent variant can succeed without giving a tree, so NULL is a normal case here and
  // g_object_unref would reject it.
  if (tree != NULL)
    g_object_unref (tree);
  // The node reference moves into the task, which releases it with g_object_unref if the result is
  // never collected.
  if (node != NULL)
    g_task_return_pointer (task, node, g_object_unref);
  else
    {
      g_assert (error != NULL);
      g_task_return_error (task, error);
    }
  g_object_unref (task);
}

void
muvex_pubsub_service_create_node_async (MuvexPubsubService *self, const gchar *name, MuvexDataForm *config,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PUBSUB_SERVICE (self));
  g_return_if_fail (self->priv->porter != NULL);
  MuvexStanza *iq = muvex_pubsub_service_create_create_node_stanza (self, name, config, NULL, NULL);
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, (gpointer) muvex_pubsub_service_create_node_async);
  // The name is kept on the task because a success reply may not repeat it and the caller's string
  // may be gone by then. It is freed with the task. For an instant node g_strdup gives NULL, which
  // the reply handler reads back as no requested name.
  g_object_set_data_full (G_OBJECT (task), "requested-name", g_strdup (name), g_free);
  /* Cancelling gives up waiting for the reply like every other request. */
  muvex_porter_send_iq_async (self->priv->porter, iq, cancellable, create_node_iq_cb, task);
  g_object_unref (iq);
}

MuvexPubsubNode *
muvex_pubsub_service_create_node_finish (MuvexPubsubService *self, GAsyncResult *result, GError **error)
{
  // The source tag shows that the result came from the create call. Another operation's task on
  // the same service would pass the validity test, yet its pointer may be a form or a list rather
  // than a node.
  g_return_val_if_fail (
      g_task_is_valid (result, self)
          && g_task_get_source_tag (G_TASK (result)) == (gpointer) muvex_pubsub_service_create_node_async,
      NULL);
  return static_cast<MuvexPubsubNode *> (g_task_propagate_pointer (G_TASK (result), error));
}

/* ---- personal eventing ---- */

struct _MuvexPepServicePrivate {
  // Session is borrowed and doubles as the started mark: it is NULL until muvex_pep_service_start
  // sets it. Porter and contact_factory are counted references released in dispose. While porter
  // is set, handler_id is the id of the registered message handler.
  MuvexSession *session;
  MuvexPorter *porter;
  MuvexContactFactory *contact_factory;
  gchar *node;
  gboolean subscribe;
  guint handler_id;
  gboolean disposed;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexPepService, muvex_pep_service, G_TYPE_OBJECT)

enum {
  PEP_PROP_NODE = 1,
  PEP_PROP_SUBSCRIBE
};
static guint pep_changed_signal;

static void
muvex_pep_service_init (MuvexPepService *self)
{
  self->priv = static_cast<MuvexPepServicePrivate *> (muvex_pep_service_get_instance_private (self));
}

static void
pep_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexPepServicePrivate *priv = MUVEX_PEP_SERVICE (object)->priv;
  switch (id)
    {
    case PEP_PROP_NODE:
      g_value_set_string (value, priv->node);
      break;
    case PEP_PROP_SUBSCRIBE:
      g_value_set_boolean (value, priv->subscribe);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
pep_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexPepServicePrivate *priv = MUVEX_PEP_SERVICE (object)->priv;
  switch (id)
    {
    case PEP_PROP_NODE:
      priv->node = g_value_dup_string (value);
      break;
    case PEP_PROP_SUBSCRIBE:
      priv->subscribe = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
pep_dispose (GObject *object)
{
  MuvexPepServicePrivate *priv = MUVEX_PEP_SERVICE (object)->priv;
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      // A service that was not started has no porter and no handler. Start sets both together, so
      // a porter with a zero id would mean that pairing was broken, hence the assertion. The
      // handler goes first because its callback data is this object.
      if (priv->porter != NULL)
        {
          g_assert (priv->handler_id != 0);
          muvex_porter_unregister_handler (priv->porter, priv->handler_id);
          g_clear_object (&priv->porter);
        }
      g_clear_object (&priv->contact_factory);
    }
  G_OBJECT_CLASS (muvex_pep_service_parent_class)->dispose (object);
}

static void
pep_finalize (GObject *object)
{
  g_free (MUVEX_PEP_SERVICE (object)->priv->node);
  G_OBJECT_CLASS (muvex_pep_service_parent_class)->finalize (object);
}

static void
pep_constructed (GObject *object)
{
  G_OBJECT_CLASS (muvex_pep_service_parent_class)->constructed (object);
  // A missing node is reported here but does not stop construction; muvex_pep_service_start later
  // refuses to run without one.
  _muvex_require_property (object, MUVEX_PEP_SERVICE (object)->priv->node, "node");
}

static void
muvex_pep_service_class_init (MuvexPepServiceClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->constructed = pep_constructed;
  oc->get_property = pep_get_property;
  oc->set_property = pep_set_property;
  oc->dispose = pep_dispose;
  oc->finalize = pep_finalize;
  const GParamFlags f = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (
      oc, PEP_PROP_NODE, g_param_spec_string ("node", "node", "namespace of the pep node", NULL, f));
  g_object_class_install_property (oc, PEP_PROP_SUBSCRIBE,
      g_param_spec_boolean ("subscribe", "subscribe",
          "if TRUE, Muvex will subscribe to the notifications of the node", FALSE, f));
  // Carries the sender's contact, the whole stanza and an item element. The item is a plain
  // pointer into the stanza and can be NULL.
  pep_changed_signal = g_signal_new ("changed", G_TYPE_FROM_CLASS (klass),
      GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_OBJECT_POINTER, G_TYPE_NONE, 3, MUVEX_TYPE_BARE_CONTACT,
      MUVEX_TYPE_STANZA, G_TYPE_POINTER);
}

MuvexPepService *
muvex_pep_service_new (const gchar *node, gboolean subscribe)
{
  return MUVEX_PEP_SERVICE (
      g_object_new (MUVEX_TYPE_PEP_SERVICE, "node", node, "subscribe", subscribe, NULL));
}

// Porter callback for a message about this service's node. It resolves the sender to a contact and
// emits "changed". A message without a sender, or of a type other than none or headline, is left
// alone by returning FALSE.
static gboolean
msg_event_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer data)
{
  (void) porter;
  MuvexPepService *self = MUVEX_PEP_SERVICE (data);
  const gchar *from = muvex_stanza_get_from (stanza);
  if (from == NULL)
    return FALSE;
  MuvexStanzaSubType sub;
  muvex_stanza_get_type_info (stanza, NULL, &sub);
  if (sub != MUVEX_STANZA_SUB_TYPE_NONE && sub != MUVEX_STANZA_SUB_TYPE_HEADLINE)
    return FALSE;
  MuvexNode *event
      = muvex_node_get_child_ns (muvex_stanza_get_top_node (stanza), "event", MUVEX_XMPP_NS_PUBSUB_EVENT);
  // The registered pattern asks for event and items, so their absence is a programming error. An
  // item child is not part of the pattern, so the item below may be NULL, for instance when items
  // holds something else, and "changed" is still emitted.
  g_return_val_if_fail (event != NULL, FALSE);
  MuvexNode *items = muvex_node_get_child (event, "items");
  g_return_val_if_fail (items != NULL, FALSE);
  MuvexNode *item = muvex_node_get_child (items, "item");
  MuvexBareContact *contact = muvex_contact_factory_ensure_bare_contact (self->priv->contact_factory, from);
  g_signal_emit (self, pep_changed_signal, 0, contact, stanza, item);
  // The signal has run its handlers by now, so this reference is no longer needed. A handler that
  // wants to keep the contact must take its own.
  g_object_unref (contact);
  return TRUE;
}

void
muvex_pep_service_start (MuvexPepService *self, MuvexSession *session)
{
  g_return_if_fail (MUVEX_IS_PEP_SERVICE (self));
  g_return_if_fail (MUVEX_IS_SESSION (session));
  MuvexPepServicePrivate *priv = self->priv;
  /* Started once, for a node, on a session that has its porter and
   * contacts. */
  g_return_if_fail (priv->node != NULL);
  // Session is not reset anywhere in this class, so a service can be started once and a second
  // call is refused. All checks come before the first assignment, so a refused call leaves the
  // object as it was.
  g_return_if_fail (priv->session == NULL);
  g_return_if_fail (muvex_session_get_porter (session) != NULL);
  g_return_if_fail (muvex_session_get_contact_factory (session) != NULL);
  priv->session = session;
  priv->porter = MUVEX_PORTER (g_object_ref (muvex_session_get_porter (session)));
  priv->contact_factory = MUVEX_CONTACT_FACTORY (g_object_ref (muvex_session_get_contact_factory (session)));
  // Registered last, because the callback uses contact_factory. The pattern includes the node
  // attribute, so among pubsub events from any sender this service is called for those whose items
  // element names its own node.
  priv->handler_id = muvex_porter_register_handler_from_anyone (priv->porter, MUVEX_STANZA_TYPE_MESSAGE,
      MUVEX_STANZA_SUB_TYPE_NONE, MUVEX_PORTER_HANDLER_PRIORITY_MAX, msg_event_cb, self, '(', "event", ':',
      MUVEX_XMPP_NS_PUBSUB_EVENT, '(', "items", '@', "node", priv->node, ')', ')', 0);
}

static void
pep_get_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  GError *error = NULL;
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, &error);
  // The whole reply is handed on, since the item that get_finish looks up lives inside it.
  if (reply != NULL)
    g_task_return_pointer (task, reply, g_object_unref);
  else
    g_task_return_error (task, error);
  g_object_unref (task);
}

void
muvex_pep_service_get_async (MuvexPepService *self, MuvexBareContact *contact, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_PEP_SERVICE (self));
  g_return_if_fail (MUVEX_IS_BARE_CONTACT (contact));
  MuvexPepServicePrivate *priv = self->priv;
  // Calling too early is reported through the callback as a normal error, not as a logged
  // critical, so the caller handles it in the finish function like a failed request.
  if (priv->session == NULL)
    {
      g_task_report_new_error (self, callback, user_data, (gpointer) muvex_pep_service_get_async,
          MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_NOT_STARTED, "Service has not been started");
      return;
    }
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, (gpointer) muvex_pep_service_get_async);
  MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, NULL,
      muvex_bare_contact_get_jid (contact), '(', "pubsub", ':', MUVEX_XMPP_NS_PUBSUB, '(', "items", '@',
      "node", priv->node, ')', ')', 0);
  muvex_porter_send_iq_async (priv->porter, iq, cancellable, pep_get_cb, task);
  g_object_unref (iq);
}

MuvexStanza *
muvex_pep_service_get_finish (MuvexPepService *self, GAsyncResult *result, MuvexNode **item, GError **error)
{
  // Cleared first, so item is defined on each path, including errors.
  if (item != NULL)
    *item = NULL;
  if (g_task_had_error (G_TASK (result)))
    return static_cast<MuvexStanza *> (g_task_propagate_pointer (G_TASK (result), error));
  g_return_val_if_fail (g_task_is_valid (result, self), NULL);
  MuvexStanza *reply = static_cast<MuvexStanza *> (g_task_propagate_pointer (G_TASK (result), error));
  if (reply != NULL && item != NULL)
    {
      // A reply lacking the pubsub, items or item element still counts as a result: the stanza is
      // returned and item stays NULL, so callers must test item separately. When set, it points
      // into the returned stanza and is valid while the caller keeps that reference.
      MuvexNode *pubsub
          = muvex_node_get_child_ns (muvex_stanza_get_top_node (reply), "pubsub", MUVEX_XMPP_NS_PUBSUB);
      MuvexNode *items = pubsub != NULL ? muvex_node_get_child (pubsub, "items") : NULL;
      *item = items != NULL ? muvex_node_get_child (items, "item") : NULL;
    }
  return reply;
}

// Needs the node name but no porter or session, so it also works on a service that has not been
// started. Sending the stanza is left to the caller.
MuvexStanza *
muvex_pep_service_make_publish_stanza (MuvexPepService *self, MuvexNode **item)
{
  g_return_val_if_fail (MUVEX_IS_PEP_SERVICE (self), NULL);
  return muvex_pubsub_make_publish_stanza (NULL, self->priv->node, NULL, NULL, item);
}
