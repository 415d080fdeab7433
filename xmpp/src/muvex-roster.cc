// MuvexRoster: fetch, pushes and serialised edits of the contact list.
#include "muvex/muvex-roster.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>

// Keeps a local copy of the user's XMPP contact list, keyed by bare JID, and sends edits of it to
// the server. parse_query is what alters that copy, fed by the fetch reply and by server pushes;
// an edit only sends a request, and its effect shows up once the server pushes it back. At most
// one edit request per JID is out at a time: later edits of that JID are merged into its
// PendingOperation, and operation_reply sends them as one follow-up request. Each asynchronous
// call ends through a GTask tagged with the address of its starting function, which the matching
// finish call checks.
#define TAG(f) (reinterpret_cast<gpointer> (&f))
#define NS_ROSTER "jabber:iq:roster"

// State of the edits of one JID, from the first request until a reply finds nobody waiting. If a
// rename to "Ann" and an add of group "Work" arrive while the first request is out, both tasks
// land in waiting, and the next request carries both changes and completes both tasks.
typedef struct {
  // Strong reference, so the roster cannot be finalized before the reply arrives. The roster's
  // pending table owns this struct in turn, and that cycle ends when the operation leaves the
  // table.
  MuvexRoster *roster;
  // Tasks that the request now on the wire will complete; the list owns a reference to each.
  GList *in_flight;
  gchar *jid;
  // NULL means that no new name is to be applied.
  gchar *new_name;
  // Used as a set, as is groups_to_remove. The edit functions keep the two disjoint, so the order
  // in which they are applied does not matter.
  GHashTable *groups_to_add;
  GHashTable *groups_to_remove;
  // Never TRUE together with remove_contact: the later of an add and a removal clears the other's
  // flag. Both FALSE means an edit of a contact that should already exist.
  gboolean add_contact;
  gboolean remove_contact;
  // Tasks of edits made while a request was out, oldest first. They move to in_flight when the
  // merged request is sent.
  GList *waiting;
} PendingOperation;

struct _MuvexRosterPrivate {
  // Borrowed: set_property takes no reference, so the session has to outlive the roster.
  MuvexSession *session;
  MuvexPorter *porter;
  MuvexContactFactory *contact_factory;
  // Bare JID to MuvexBareContact; owns its key strings and one reference to each contact.
  GHashTable *items;
  // Zero when no handler is registered, which is also the case if construction stopped early.
  guint push_handler;
  // Set only while a fetch is running, which makes it the guard against a second one.
  GTask *fetch_result;
  // JID to PendingOperation. Removing an entry frees the operation, so code that still needs it
  // must steal the entry instead.
  GHashTable *pending;
  gboolean disposed;
};

struct _MuvexRoster {
  GObject parent;
  MuvexRosterPrivate *priv;
};
typedef GObjectClass MuvexRosterClass;

G_DEFINE_TYPE_WITH_PRIVATE (MuvexRoster, muvex_roster, G_TYPE_OBJECT)

enum {
  SIGNAL_ADDED,
  SIGNAL_REMOVED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

GQuark
muvex_roster_error_quark (void)
{
  return g_quark_from_static_string ("muvex-roster-error");
}

// Takes over the caller's reference to result and files the operation under its JID. The JID must
// have no entry yet: inserting over one would free an operation whose reply handler still points
// to it. Callers therefore look with pending_for first.
static PendingOperation *
pending_operation_new (MuvexRoster *roster, GTask *result, const gchar *jid)
{
  g_assert (result != NULL);
  g_assert (jid != NULL);
  PendingOperation *p = g_slice_new0 (PendingOperation);
  p->roster = MUVEX_ROSTER (g_object_ref (roster));
  p->in_flight = g_list_append (NULL, result);
  p->jid = g_strdup (jid);
  p->groups_to_add = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  p->groups_to_remove = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  g_hash_table_insert (roster->priv->pending, g_strdup (jid), p);
  return p;
}

// Value destructor of the pending table, also called directly by finish_waiting after it has
// stolen the entry. Dropping the roster reference can finalize the roster, so a caller that goes
// on using it needs a reference of its own.
static void
pending_operation_free (gpointer data)
{
  PendingOperation *p = static_cast<PendingOperation *> (data);
  g_object_unref (p->roster);
  g_free (p->jid);
  g_free (p->new_name);
  g_list_free_full (p->in_flight, g_object_unref);
  g_list_free_full (p->waiting, g_object_unref);
  g_hash_table_unref (p->groups_to_add);
  g_hash_table_unref (p->groups_to_remove);
  g_slice_free (PendingOperation, p);
}

static void
muvex_roster_init (MuvexRoster *self)
{
  self->priv = static_cast<MuvexRosterPrivate *> (muvex_roster_get_instance_private (self));
}

static gboolean push_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer data);

// The tables are made before any early return because finalize releases them unconditionally.
// Without a session or porter the object still exists, but with a NULL porter, which the
// asynchronous calls test before doing anything.
static void
constructed (GObject *object)
{
  MuvexRoster *self = MUVEX_ROSTER (object);
  MuvexRosterPrivate *priv = self->priv;
  G_OBJECT_CLASS (muvex_roster_parent_class)->constructed (object);
  priv->items = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  priv->pending = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, pending_operation_free);
  if (!_muvex_require_property (object, priv->session, "session"))
    return;
  priv->porter = muvex_session_get_porter (priv->session);
  if (priv->porter == NULL)
    {
      g_critical (
          "%s made with a session that has no porter: it refuses every call", G_OBJECT_TYPE_NAME (object));
      return;
    }
  g_object_ref (priv->porter);
  // The handler gets self without a reference, so that registration does not keep the roster
  // alive; dispose has to unregister it before the object goes away.
  priv->push_handler = muvex_c2s_porter_register_handler_from_server (MUVEX_C2S_PORTER (priv->porter),
      MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL, push_cb, self,
      '(', "query", ':', NS_ROSTER, ')', 0);
  priv->contact_factory = muvex_session_get_contact_factory (priv->session);
  if (priv->contact_factory != NULL)
    g_object_ref (priv->contact_factory);
}

static void
set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  if (id == 1)
    MUVEX_ROSTER (object)->priv->session = MUVEX_SESSION (g_value_get_object (value));
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == 1)
    g_value_set_object (value, MUVEX_ROSTER (object)->priv->session);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

// GObject may run dispose more than once, hence the flag. The handler is unregistered before the
// porter reference is dropped, since the porter is needed for that; a non-zero push_handler
// implies a non-NULL porter.
static void
dispose (GObject *object)
{
  MuvexRosterPrivate *priv = MUVEX_ROSTER (object)->priv;
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      if (priv->push_handler != 0)
        muvex_porter_unregister_handler (priv->porter, priv->push_handler);
      priv->push_handler = 0;
      g_clear_object (&priv->porter);
      g_clear_object (&priv->contact_factory);
    }
  G_OBJECT_CLASS (muvex_roster_parent_class)->dispose (object);
}

// No operation can be left in pending here, because each one holds a reference to the roster.
static void
finalize (GObject *object)
{
  MuvexRosterPrivate *priv = MUVEX_ROSTER (object)->priv;
  g_hash_table_unref (priv->items);
  g_hash_table_unref (priv->pending);
  G_OBJECT_CLASS (muvex_roster_parent_class)->finalize (object);
}

static void
muvex_roster_class_init (MuvexRosterClass *klass)
{
  klass->constructed = constructed;
  klass->set_property = set_property;
  klass->get_property = get_property;
  klass->dispose = dispose;
  klass->finalize = finalize;
  // Id 1 is the number that set_property and get_property test. Being construct-only, the session
  // is already set when constructed runs.
  g_object_class_install_property (klass, 1,
      g_param_spec_object ("session", "Muvex session", "the muvex session used by this roster",
          MUVEX_TYPE_SESSION,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  signals[SIGNAL_ADDED] = g_signal_new ("added", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, G_TYPE_OBJECT);
  signals[SIGNAL_REMOVED] = g_signal_new ("removed", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL,
      NULL, g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, G_TYPE_OBJECT);
}

MuvexRoster *
muvex_roster_new (MuvexSession *session)
{
  g_return_val_if_fail (MUVEX_IS_SESSION (session), NULL);
  return MUVEX_ROSTER (g_object_new (MUVEX_TYPE_ROSTER, "session", session, NULL));
}

// Returns a static string that must not be freed. A value outside the four cases, such as an
// unexpected combination of flags, ends in the assertion.
const gchar *
muvex_roster_subscription_to_string (MuvexRosterSubscriptionFlags s)
{
  switch (s)
    {
    case MUVEX_ROSTER_SUBSCRIPTION_TYPE_NONE:
      return "none";
    case MUVEX_ROSTER_SUBSCRIPTION_TYPE_TO:
      return "to";
    case MUVEX_ROSTER_SUBSCRIPTION_TYPE_FROM:
      return "from";
    case MUVEX_ROSTER_SUBSCRIPTION_TYPE_BOTH:
      return "both";
    }
  g_assert_not_reached ();
}

/* Parsing */

static gboolean
parse_query (MuvexRoster *self, MuvexStanza *iq, gboolean announce, GError **error)
{
  MuvexRosterPrivate *priv = self->priv;
  MuvexNode *query = muvex_node_get_child_ns (muvex_stanza_get_top_node (iq), "query", NS_ROSTER);
  if (query == NULL)
    {
      g_set_error_literal (
          error, MUVEX_ROSTER_ERROR, MUVEX_ROSTER_ERROR_INVALID_STANZA, "IQ does not have query node");
      return FALSE;
    }
  for (GSList *l = query->children; l != NULL; l = l->next)
    {
      MuvexNode *item = static_cast<MuvexNode *> (l->data);
      if (strcmp (item->name, "item"))
        continue;
      const gchar *jid = muvex_node_get_attribute (item, "jid");
      if (jid == NULL || strchr (jid, '/') != NULL)
        continue;
      const gchar *sub = muvex_node_get_attribute (item, "subscription");
      MuvexRosterSubscriptionFlags flags;
      if (!muvex_strdiff (sub, "to"))
        flags = MUVEX_ROSTER_SUBSCRIPTION_TYPE_TO;
      else if (!muvex_strdiff (sub, "from"))
        flags = MUVEX_ROSTER_SUBSCRIPTION_TYPE_FROM;
      else if (!muvex_strdiff (sub, "both"))
        flags = MUVEX_ROSTER_SUBSCRIPTION_TYPE_BOTH;
      else if (!muvex_strdiff (sub, "none"))
        flags = MUVEX_ROSTER_SUBSCRIPTION_TYPE_NONE;
      else if (!muvex_strdiff (sub, "remove"))
        {
          gpointer contact = g_hash_table_lookup (priv->items, jid);
          if (contact != NULL)
            {
              // The table may hold the last reference, so an extra one keeps the contact alive for
              // the signal handlers. It is removed first so that a handler looking up the JID no
              // longer finds it.
              g_object_ref (contact);
              g_hash_table_remove (priv->items, jid);
              g_signal_emit (self, signals[SIGNAL_REMOVED], 0, contact);
              g_object_unref (contact);
            }
          continue;
        }
      else
        continue;

      // Collects the group names into a NULL-terminated vector: groups Friends and Work give
      // {"Friends", "Work", NULL}, no group gives {NULL}. An empty group element counts as the
      // name "".
      GPtrArray *groups = g_ptr_array_new ();
      for (GSList *g = item->children; g != NULL; g = g->next)
        {
          MuvexNode *group = static_cast<MuvexNode *> (g->data);
          if (!strcmp (group->name, "group"))
            g_ptr_array_add (groups, g_strdup (group->content != NULL ? group->content : ""));
        }
      g_ptr_array_add (groups, NULL);
      // Freeing the array with FALSE keeps its storage, which g_strfreev later releases along with
      // the strings.
      gchar **vector = reinterpret_cast<gchar **> (g_ptr_array_free (groups, FALSE));
      const gchar *name = muvex_node_get_attribute (item, "name");

      MuvexBareContact *contact = MUVEX_BARE_CONTACT (g_hash_table_lookup (priv->items, jid));
      // A known contact is updated in place, so pointers handed out by muvex_roster_get_contact
      // keep showing current data and is_item keeps accepting them.
      if (contact != NULL)
        {
          muvex_bare_contact_set_name (contact, name);
          muvex_bare_contact_set_subscription (contact, flags);
          muvex_bare_contact_set_groups (contact, vector);
        }
      else
        {
          contact = muvex_contact_factory_ensure_bare_contact (priv->contact_factory, jid);
          // The cast matters because g_object_set takes variable arguments and reads this value
          // with the width of the property's type.
          g_object_set (contact, "name", name, "subscription", guint (flags), "groups", vector, NULL);
          // The table takes over the reference obtained above. Inserting before the signal lets an
          // "added" handler find the contact, with its properties already set, through
          // muvex_roster_get_contact.
          g_hash_table_insert (priv->items, g_strdup (jid), contact);
          if (announce)
            g_signal_emit (self, signals[SIGNAL_ADDED], 0, contact);
        }
      g_strfreev (vector);
    }
  return TRUE;
}

// Applies a roster push and answers it, with a result or, if there was no query node, an error.
// The parse error itself is discarded, as only the kind of reply depends on it. Returns TRUE in
// both cases to mark the stanza as handled.
static gboolean
push_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer data)
{
  MuvexRoster *self = MUVEX_ROSTER (data);
  MuvexStanza *reply;
  GError *error = NULL;
  if (parse_query (self, stanza, TRUE, &error))
    reply = muvex_stanza_build_iq_result (stanza, 0);
  else
    {
      g_clear_error (&error);
      reply = muvex_stanza_build_iq_error (stanza, 0);
    }
  if (reply != NULL)
    {
      muvex_porter_send (porter, reply);
      g_object_unref (reply);
    }
  return TRUE;
}

/* Fetch */

static void
fetch_reply (GObject *source, GAsyncResult *res, gpointer data)
{
  MuvexRoster *self = MUVEX_ROSTER (data);
  GError *error = NULL;
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, &error);
  if (reply != NULL)
    {
      /* An error reply may carry the request's query back: its error is
       * the outcome, not the roster it seems to hold. */
      if (!muvex_stanza_extract_errors (reply, NULL, &error, NULL, NULL))
        parse_query (self, reply, FALSE, &error);
      g_object_unref (reply);
    }
  // The field is cleared before the task returns because the callback may run at once, and may
  // start another fetch that would otherwise be refused as pending.
  GTask *task = self->priv->fetch_result;
  self->priv->fetch_result = NULL;
  // g_task_return_error takes ownership of the error, so it is not freed here.
  if (error != NULL)
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  g_object_unref (task);
  g_object_unref (self);
}

// Loads the roster without emitting "added" for what it finds; callers read the contacts after the
// callback. A call made during another fetch fails with G_IO_ERROR_PENDING through its own
// callback and leaves the first alone. With no porter the call returns early and the callback
// never runs.
void
muvex_roster_fetch_roster_async (
    MuvexRoster *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_ROSTER (self));
  g_return_if_fail (self->priv->porter != NULL);
  if (self->priv->fetch_result != NULL)
    {
      g_task_report_new_error (self, callback, user_data, TAG (muvex_roster_fetch_roster_async), G_IO_ERROR,
          G_IO_ERROR_PENDING, "Another fetch operation is pending");
      return;
    }
  self->priv->fetch_result = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (self->priv->fetch_result, TAG (muvex_roster_fetch_roster_async));
  MuvexStanza *iq = muvex_stanza_build (
      MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, NULL, NULL, '(', "query", ':', NS_ROSTER, ')', 0);
  // The reference to self is released at the end of fetch_reply, so the roster outlives the
  // request.
  muvex_porter_send_iq_async (self->priv->porter, iq, cancellable, fetch_reply, g_object_ref (self));
  g_object_unref (iq);
}

// Shared by all the finish functions. A failed task hands over its error straight away; a
// successful one must belong to this roster and carry the expected tag, so passing an add result
// to the removal's finish function yields FALSE and a critical message.
static gboolean
finish (MuvexRoster *self, GAsyncResult *result, gpointer tag, GError **error)
{
  if (g_task_had_error (G_TASK (result)))
    return g_task_propagate_boolean (G_TASK (result), error);
  g_return_val_if_fail (g_task_is_valid (result, self) && g_async_result_is_tagged (result, tag), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

gboolean
muvex_roster_fetch_roster_finish (MuvexRoster *self, GAsyncResult *result, GError **error)
{
  return finish (self, result, TAG (muvex_roster_fetch_roster_async), error);
}

// The returned contact is borrowed from the table: take a reference to keep it past a later push
// that might remove it. NULL means that the JID is not in the roster.
MuvexBareContact *
muvex_roster_get_contact (MuvexRoster *self, const gchar *jid)
{
  g_return_val_if_fail (MUVEX_IS_ROSTER (self), NULL);
  return MUVEX_BARE_CONTACT (g_hash_table_lookup (self->priv->items, jid));
}

// The caller owns both the list and a reference to each contact, to be released with
// g_list_free_full and g_object_unref. The order is that of the hash table, so it can't be relied
// on.
GList *
muvex_roster_get_all_contacts (MuvexRoster *self)
{
  g_return_val_if_fail (MUVEX_IS_ROSTER (self), NULL);
  GList *out = g_hash_table_get_values (self->priv->items);
  for (GList *l = out; l != NULL; l = l->next)
    g_object_ref (l->data);
  return out;
}

/* Edits */

static MuvexStanza *
build_iq_for_contact (MuvexBareContact *contact, MuvexNode **item_out)
{
  const gchar *jid = muvex_bare_contact_get_jid (contact);
  g_return_val_if_fail (jid != NULL, NULL);
  MuvexStanza *iq = muvex_stanza_build (
      MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, NULL, NULL, '(', "query", ':', NS_ROSTER, ')', 0);
  MuvexNode *query = muvex_node_get_child_ns (muvex_stanza_get_top_node (iq), "query", NS_ROSTER);
  MuvexNode *item = muvex_node_add_child (query, "item");
  muvex_node_set_attribute (item, "jid", jid);
  const gchar *name = muvex_bare_contact_get_name (contact);
  if (name != NULL)
    muvex_node_set_attribute (item, "name", name);
  MuvexRosterSubscriptionFlags sub = muvex_bare_contact_get_subscription (contact);
  if (sub != MUVEX_ROSTER_SUBSCRIPTION_TYPE_NONE)
    muvex_node_set_attribute (item, "subscription", muvex_roster_subscription_to_string (sub));
  const gchar *const *groups = muvex_bare_contact_get_groups (contact);
  for (guint i = 0; groups != NULL && groups[i] != NULL; i++)
    muvex_node_add_child_with_content (item, "group", groups[i]);
  if (item_out != NULL)
    *item_out = item;
  return iq;
}

static MuvexStanza *
build_removal_iq (const gchar *jid)
{
  return muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, NULL, NULL, '(', "query", ':',
      NS_ROSTER, '(', "item", '@', "jid", jid, '@', "subscription", "remove", ')', ')', 0);
}

// Gives each task its own copy of the error, since a task frees the one it gets. The list and its
// references stay with the caller.
static void
complete_all (GList *results, const GError *error)
{
  for (GList *l = results; l != NULL; l = l->next)
    {
      if (error != NULL)
        g_task_return_error (G_TASK (l->data), g_error_copy (error));
      else
        g_task_return_boolean (G_TASK (l->data), TRUE);
    }
}

static void operation_reply (GObject *source, GAsyncResult *res, gpointer data);

/* The reply handler keeps the operation alive: it holds the roster. */
static void
send_for_pending (PendingOperation *p, MuvexStanza *iq, GCancellable *cancellable)
{
  muvex_porter_send_iq_async (p->roster->priv->porter, iq, cancellable, operation_reply, p);
}

// Frees p through the table's destructor, so p must not be used afterwards.
static void
drop_operation (PendingOperation *p)
{
  g_hash_table_remove (p->roster->priv->pending, p->jid);
}

static void
apply_changes (PendingOperation *p, MuvexBareContact *contact)
{
  if (p->new_name != NULL)
    muvex_bare_contact_set_name (contact, p->new_name);
  GHashTableIter iter;
  gpointer key;
  g_hash_table_iter_init (&iter, p->groups_to_add);
  while (g_hash_table_iter_next (&iter, &key, NULL))
    muvex_bare_contact_add_group (contact, static_cast<gchar *> (key));
  g_hash_table_iter_init (&iter, p->groups_to_remove);
  while (g_hash_table_iter_next (&iter, &key, NULL))
    muvex_bare_contact_remove_group (contact, static_cast<gchar *> (key));
}

// Ends the operation without another request, giving all waiting tasks the same outcome. It frees
// p, so callers must not touch p after it returns.
static void
finish_waiting (PendingOperation *p, const GError *error)
{
  /* Out of the table first: an edit of this contact made from one of the
   * callbacks starts an operation of its own instead of being merged into
   * this finished one (and reported done without being sent). */
  gpointer key = NULL;
  // Stealing takes the entry out without running the destructors: the key is freed here, and p
  // stays valid until the end of the function.
  g_hash_table_steal_extended (p->roster->priv->pending, p->jid, &key, NULL);
  g_free (key);
  GList *waiting = p->waiting;
  p->waiting = NULL;
  complete_all (waiting, error);
  g_list_free_full (waiting, g_object_unref);
  pending_operation_free (p);
}

// Completes the tasks of the answered request, then decides what the waiting ones need: nothing, a
// merged request, or an immediate outcome. An error of the answered request goes to its own tasks
// only; waiting edits are still tried.
static void
operation_reply (GObject *source, GAsyncResult *res, gpointer data)
{
  PendingOperation *p = static_cast<PendingOperation *> (data);
  // Freeing p drops its roster reference, possibly the last one, while the roster's table is still
  // in use. This reference covers the whole function.
  MuvexRoster *self = MUVEX_ROSTER (g_object_ref (p->roster));
  GError *error = NULL;
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, &error);
  if (reply != NULL)
    {
      GError *core = NULL;
      if (muvex_stanza_extract_errors (reply, NULL, &core, NULL, NULL))
        error = core;
      else
        g_clear_error (&core);
      g_object_unref (reply);
    }
  // Has to come before the test of p->waiting. A callback may run right here and edit the same
  // contact; p is still in the table, so that edit is appended to waiting and gets picked up
  // below.
  complete_all (p->in_flight, error);
  g_clear_error (&error);

  if (p->waiting == NULL)
    {
      drop_operation (p);
      g_object_unref (self);
      return;
    }
  if (p->new_name == NULL && g_hash_table_size (p->groups_to_add) == 0
      && g_hash_table_size (p->groups_to_remove) == 0 && !p->add_contact && !p->remove_contact)
    {
      finish_waiting (p, NULL);
      g_object_unref (self);
      return;
    }

  g_assert (!p->add_contact || !p->remove_contact);
  // Looked up afresh, because pushes handled while the request was out may have updated, added or
  // removed the contact.
  MuvexBareContact *current = MUVEX_BARE_CONTACT (g_hash_table_lookup (self->priv->items, p->jid));
  MuvexStanza *iq = NULL;
  if (current != NULL && p->remove_contact)
    iq = build_removal_iq (p->jid);
  else if (current != NULL)
    {
      // Edits go to a copy so that the stored contact keeps the server's last known state. If the
      // copy ends up equal to it, for instance because the contact is already in the added group,
      // there is nothing to send.
      MuvexBareContact *copy = muvex_bare_contact_copy (current);
      apply_changes (p, copy);
      if (muvex_bare_contact_equal (copy, current))
        finish_waiting (p, NULL);
      else
        iq = build_iq_for_contact (copy, NULL);
      g_object_unref (copy);
    }
  else if (p->remove_contact)
    finish_waiting (p, NULL);
  else if (p->add_contact)
    {
      MuvexBareContact *fresh = muvex_bare_contact_new (p->jid);
      apply_changes (p, fresh);
      iq = build_iq_for_contact (fresh, NULL);
      g_object_unref (fresh);
    }
  else
    {
      // A rename or group edit can't recreate a contact that disappeared meanwhile; only an
      // explicit add does that.
      GError *gone = g_error_new (MUVEX_ROSTER_ERROR, MUVEX_ROSTER_ERROR_NOT_IN_ROSTER,
          "Contact %s is not in the roster any more", p->jid);
      finish_waiting (p, gone);
      g_error_free (gone);
    }

  // Where finish_waiting ran, p is freed and iq is still NULL, so this test also keeps the block
  // from touching a dead operation.
  if (iq != NULL)
    {
      // The old tasks have already returned and only their references are left to drop. Waiting is
      // then emptied, so edits arriving from now on queue behind the new request.
      g_list_free_full (p->in_flight, g_object_unref);
      p->in_flight = p->waiting;
      p->waiting = NULL;
      // The merged request may serve several callers, so no single caller's cancellable can stop
      // it.
      send_for_pending (p, iq, NULL);
      g_object_unref (iq);
    }
  g_object_unref (self);
}

// The task is made without the caller's cancellable, which goes to the request instead. A GTask
// that has one would by default replace its result with a cancellation error.
static GTask *
new_task (MuvexRoster *self, gpointer tag, GAsyncReadyCallback callback, gpointer user_data)
{
  GTask *task = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (task, tag);
  return task;
}

// The callback does not run inside the caller: a task returned in the same main loop iteration
// that created it is completed from the loop later. GTask holds its own reference until then.
static void
succeed_later (GTask *task)
{
  g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

static void
not_in_roster (GTask *task, MuvexBareContact *contact)
{
  g_task_return_new_error (task, MUVEX_ROSTER_ERROR, MUVEX_ROSTER_ERROR_NOT_IN_ROSTER,
      "Contact %s is not in the roster", muvex_bare_contact_get_jid (contact));
  g_object_unref (task);
}

static gboolean
is_item (MuvexRoster *self, MuvexBareContact *contact)
{
  const gchar *jid = muvex_bare_contact_get_jid (contact);
  return jid != NULL && g_hash_table_lookup (self->priv->items, jid) == contact;
}

static PendingOperation *
pending_for (MuvexRoster *self, const gchar *jid)
{
  return static_cast<PendingOperation *> (g_hash_table_lookup (self->priv->pending, jid));
}

// Takes ownership of both task and iq. The JID must have no pending operation, as
// pending_operation_new requires.
static void
start_operation (MuvexRoster *self, GTask *task, const gchar *jid, MuvexStanza *iq, GCancellable *cancellable)
{
  PendingOperation *p = pending_operation_new (self, task, jid);
  send_for_pending (p, iq, cancellable);
  g_object_unref (iq);
}

// Adds a contact, or sends its new name and groups if the JID is already known. Completes without
// a request when the stored contact equals the wanted one.
void
muvex_roster_add_contact_async (MuvexRoster *self, const gchar *jid, const gchar *name,
    const gchar *const *groups, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_ROSTER (self));
  g_return_if_fail (self->priv->porter != NULL);
  g_return_if_fail (jid != NULL);
  GTask *task = new_task (self, TAG (muvex_roster_add_contact_async), callback, user_data);
  PendingOperation *p = pending_for (self, jid);
  if (p != NULL)
    {
      // An add states the whole wanted contact, so it replaces the name and group edits gathered
      // so far, and cancels a waiting removal. The cancellable is not used on this path.
      g_free (p->new_name);
      p->new_name = g_strdup (name);
      g_hash_table_remove_all (p->groups_to_add);
      g_hash_table_remove_all (p->groups_to_remove);
      for (guint i = 0; groups != NULL && groups[i] != NULL; i++)
        g_hash_table_add (p->groups_to_add, g_strdup (groups[i]));
      p->add_contact = TRUE;
      p->remove_contact = FALSE;
      p->waiting = g_list_append (p->waiting, task);
      return;
    }
  MuvexBareContact *contact = muvex_bare_contact_new (jid);
  if (name != NULL)
    muvex_bare_contact_set_name (contact, name);
  if (groups != NULL)
    muvex_bare_contact_set_groups (contact, const_cast<gchar **> (groups));
  MuvexBareContact *existing = muvex_roster_get_contact (self, jid);
  if (existing != NULL && muvex_bare_contact_equal (existing, contact))
    succeed_later (task);
  else
    start_operation (self, task, jid, build_iq_for_contact (contact, NULL), cancellable);
  g_object_unref (contact);
}

// Removing a contact that is not an item of this roster succeeds without a request. If an
// operation is pending, the choice is left to operation_reply, since the reply or a push may still
// change whether the contact exists.
void
muvex_roster_remove_contact_async (MuvexRoster *self, MuvexBareContact *contact, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_ROSTER (self));
  g_return_if_fail (self->priv->porter != NULL);
  g_return_if_fail (contact != NULL);
  GTask *task = new_task (self, TAG (muvex_roster_remove_contact_async), callback, user_data);
  const gchar *jid = muvex_bare_contact_get_jid (contact);
  PendingOperation *p = pending_for (self, jid);
  if (p != NULL)
    {
      p->add_contact = FALSE;
      p->remove_contact = TRUE;
      p->waiting = g_list_append (p->waiting, task);
    }
  else if (is_item (self, contact))
    start_operation (self, task, jid, build_removal_iq (jid), cancellable);
  else
    succeed_later (task);
}

// With an operation pending, the name is only recorded and the last one wins: "Ann" followed by
// "Anna" sends "Anna". Whether the contact is still in the roster is then checked in
// operation_reply, not here.
void
muvex_roster_change_contact_name_async (MuvexRoster *self, MuvexBareContact *contact, const gchar *new_name,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_ROSTER (self));
  g_return_if_fail (self->priv->porter != NULL);
  g_return_if_fail (contact != NULL);
  GTask *task = new_task (self, TAG (muvex_roster_change_contact_name_async), callback, user_data);
  const gchar *jid = muvex_bare_contact_get_jid (contact);
  PendingOperation *p = pending_for (self, jid);
  if (p != NULL)
    {
      g_free (p->new_name);
      p->new_name = g_strdup (new_name);
      p->waiting = g_list_append (p->waiting, task);
    }
  else if (!is_item (self, contact))
    not_in_roster (task, contact);
  else if (muvex_strdiff (muvex_bare_contact_get_name (contact), new_name))
    {
      MuvexNode *item;
      // The request starts from the stored contact, so its groups are sent along unchanged and
      // only the name attribute is overwritten.
      MuvexStanza *iq = build_iq_for_contact (contact, &item);
      /* A contact cannot be renamed to no name: the name is then empty. */
      muvex_node_set_attribute (item, "name", new_name != NULL ? new_name : "");
      start_operation (self, task, jid, iq, cancellable);
    }
  else
    succeed_later (task);
}

void
muvex_roster_contact_add_group_async (MuvexRoster *self, MuvexBareContact *contact, const gchar *group,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_ROSTER (self));
  g_return_if_fail (self->priv->porter != NULL);
  g_return_if_fail (contact != NULL);
  GTask *task = new_task (self, TAG (muvex_roster_contact_add_group_async), callback, user_data);
  const gchar *jid = muvex_bare_contact_get_jid (contact);
  PendingOperation *p = pending_for (self, jid);
  if (p != NULL)
    {
      // The latest edit of a group wins: adding "Work" after a waiting removal of "Work" leaves it
      // in groups_to_add alone.
      g_hash_table_add (p->groups_to_add, g_strdup (group));
      g_hash_table_remove (p->groups_to_remove, group);
      p->waiting = g_list_append (p->waiting, task);
    }
  else if (!is_item (self, contact))
    not_in_roster (task, contact);
  else if (muvex_bare_contact_in_group (contact, group))
    succeed_later (task);
  else
    {
      MuvexNode *item;
      MuvexStanza *iq = build_iq_for_contact (contact, &item);
      // The new group is added to the stanza only; the stored contact gains it when the server
      // pushes the change.
      muvex_node_add_child_with_content (item, "group", group);
      start_operation (self, task, jid, iq, cancellable);
    }
}

void
muvex_roster_contact_remove_group_async (MuvexRoster *self, MuvexBareContact *contact, const gchar *group,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_ROSTER (self));
  g_return_if_fail (self->priv->porter != NULL);
  g_return_if_fail (contact != NULL);
  GTask *task = new_task (self, TAG (muvex_roster_contact_remove_group_async), callback, user_data);
  const gchar *jid = muvex_bare_contact_get_jid (contact);
  PendingOperation *p = pending_for (self, jid);
  if (p != NULL)
    {
      // Mirror of the add case: the group moves to groups_to_remove and leaves groups_to_add.
      g_hash_table_add (p->groups_to_remove, g_strdup (group));
      g_hash_table_remove (p->groups_to_add, group);
      p->waiting = g_list_append (p->waiting, task);
    }
  else if (!is_item (self, contact))
    not_in_roster (task, contact);
  else if (muvex_bare_contact_in_group (contact, group))
    {
      MuvexNode *item;
      MuvexStanza *iq = build_iq_for_contact (contact, &item);
      // The request is built with all current groups, then the unwanted one is taken out of the
      // stanza, which leaves the stored contact untouched.
      for (GSList *l = item->children; l != NULL; l = l->next)
        {
          MuvexNode *child = static_cast<MuvexNode *> (l->data);
          if (!strcmp (child->name, "group") && !muvex_strdiff (child->content, group))
            {
              // Deleting the link frees l, so the loop has to stop here instead of reading
              // l->next. The node is unlinked before it is freed, so the stanza never points to
              // freed memory.
              item->children = g_slist_delete_link (item->children, l);
              muvex_node_free (child);
              break;
            }
        }
      start_operation (self, task, jid, iq, cancellable);
    }
  else
    succeed_later (task);
}

gboolean
muvex_roster_add_contact_finish (MuvexRoster *self, GAsyncResult *result, GError **error)
{
  return finish (self, result, TAG (muvex_roster_add_contact_async), error);
}

gboolean
muvex_roster_remove_contact_finish (MuvexRoster *self, GAsyncResult *result, GError **error)
{
  return finish (self, result, TAG (muvex_roster_remove_contact_async), error);
}

gboolean
muvex_roster_change_contact_name_finish (MuvexRoster *self, GAsyncResult *result, GError **error)
{
  return finish (self, result, TAG (muvex_roster_change_contact_name_async), error);
}

gboolean
muvex_roster_contact_add_group_finish (MuvexRoster *self, GAsyncResult *result, GError **error)
{
  return finish (self, result, TAG (muvex_roster_contact_add_group_async), error);
}

gboolean
muvex_roster_contact_remove_group_finish (MuvexRoster *self, GAsyncResult *result, GError **error)
{
  return finish (self, result, TAG (muvex_roster_contact_remove_group_async), error);
}
