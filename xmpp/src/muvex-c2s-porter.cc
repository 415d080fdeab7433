// MuvexC2SPorter: ordered sending, the reading loop and stanza dispatch,
// IQ reply matching, power saving, keep-alives and closing for a client
// stream to a server.
#include "muvex/muvex-c2s-porter.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>
#include <utility>

// Runs one XMPP client stream over a MuvexXmppConnection, with an outgoing queue and a reading
// loop that share the private state. Sends wait in sending_queue and write_head starts them one at
// a time, each finished write starting the next, while a whitespace ping holds the queue back.
// Once started, the loop has one read outstanding and passes what it gets to handle_stanza, where
// IQ replies and stream errors are picked up by handlers registered in constructed. An orderly
// close lets the queue drain, writes the stream end and waits for the remote end. A forced close
// fails what is queued or awaiting a reply, stops the read and then shuts the connection.
#define NS_PUBSUB_EVENT "http://jabber.org/protocol/pubsub#event"

// How a handler restricts the sender. RULE_SERVER also accepts a stanza without a from attribute,
// see from_server, while RULE_JID needs a from that decodes and compares it part by part.
enum {
  RULE_ANYONE,
  RULE_SERVER,
  RULE_JID
};

// One registration. handlers_by_id owns it and the priority list merely points at it.
// MUVEX_STANZA_TYPE_NONE and MUVEX_STANZA_SUB_TYPE_NONE act as wildcards, and a NULL resource
// under RULE_JID accepts every resource of that node and domain.
typedef struct {
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  int rule;
  gchar *node;
  gchar *domain;
  gchar *resource;
  guint priority;
  MuvexStanza *pattern;
  MuvexPorterHandlerFunc func;
  // Stored as given and not released with the handler, so the caller has to keep it valid until
  // the handler is unregistered.
  gpointer user_data;
  guint id;
} Handler;

// One queued send. The self pointer carries no reference of its own; the GTask in result holds the
// porter as its source object, which keeps it alive while the request exists.
typedef struct {
  MuvexC2SPorter *self;
  MuvexStanza *stanza;
  GCancellable *cancellable;
  GTask *result;
  // Connected only while the request waits behind something else. It is 0 once the write has
  // started, because the connection is then given the cancellable itself.
  gulong cancelled_id;
  /* The idle callback that withdraws the request after its cancellable
   * fired, 0 when none is waiting. */
  guint cancel_idle;
} SendRequest;

// One IQ request from its sending until both its write has finished and its task is completed, in
// whichever order these happen. Only then is the record removed, since iq_written receives a
// pointer to it.
typedef struct {
  MuvexC2SPorter *self;
  // Set to NULL before the task is completed, so NULL means the caller has been or is being
  // answered. Code that reaches the record again from inside the callback then can't complete it
  // twice.
  GTask *result;
  GCancellable *cancellable;
  gulong cancelled_id;
  // The normalised to address of the request, the raw text when it could not be normalised, or
  // NULL when the stanza had no to attribute. reply_from_recipient checks replies against it.
  gchar *recipient;
  // Also serves as the key in pending_iqs, which does not copy it, so the entry must leave the
  // table before this string is freed.
  gchar *id;
  // TRUE once iq_written has run, whether the write succeeded or failed. Until then nobody may
  // free the record.
  gboolean sent;
  /* An idle callback that fails the request (the remote end went away,
   * the porter is closing, or the request was cancelled) is waiting; it
   * completes the request and forgets it, and no second one is added. */
  gboolean failing;
} PendingIq;

struct _MuvexC2SPorterPrivate {
  gboolean disposed;
  // Set when the connection's force close has been started, so that it is started once even though
  // both the reading loop and force_close_async can get there.
  gboolean forced_shutdown;
  gchar *full_jid;
  gchar *bare_jid;
  gchar *resource;
  gchar *domain;
  GQueue *sending_queue;
  // Exists while the reading loop is running and so doubles as the started flag. It is cleared
  // when the remote end goes away or a forced close finishes.
  GCancellable *receive_cancellable;
  // A whitespace ping is outstanding on the connection. Stanzas queue up behind it, and an orderly
  // close waits for it.
  gboolean keep_alive;
  /* A stanza write of ours is outstanding on the connection. */
  gboolean writing;
  /* ... and the request it belongs to is the head of sending_queue (not
   * when a forced close has failed the queue meanwhile). */
  gboolean head_written;
  // The task of an orderly close in progress. Together with force_close_result it makes closing()
  // refuse new sends, IQs and pings.
  GTask *close_result;
  // An orderly close was asked for while sends or a ping were outstanding; check_pending_close
  // writes the stream end when they are done.
  gboolean waiting_to_close;
  // The remote end closed its stream, sent a stream error or the read failed. No further read is
  // started once this is set.
  gboolean remote_closed;
  // Our stream end has been written or its write has failed, or a forced close has finished. An
  // orderly close needs this as well as remote_closed to succeed.
  gboolean local_closed;
  GCancellable *close_cancellable;
  GTask *force_close_result;
  GCancellable *force_close_cancellable;
  GHashTable *handlers_by_id;
  // Borrowed pointers sorted by descending priority, with the newest first among equals.
  // handlers_by_id owns the handlers, so a handler has to leave this list before it leaves the
  // table.
  GList *handlers;
  guint next_handler_id;
  GHashTable *pending_iqs;
  gboolean power_saving;
  // Stanzas held back in power saving mode, oldest first, each with a reference owned by the
  // queue.
  GQueue *withheld;
  GList *event_patterns;
  MuvexXmppConnection *connection;
};

struct _MuvexC2SPorter {
  GObject parent;
  MuvexC2SPorterPrivate *priv;
};
// The class adds nothing to GObjectClass, so the plain parent structure serves and class_init can
// fill in the GObject methods without a cast.
typedef GObjectClass MuvexC2SPorterClass;

static void porter_iface_init (gpointer g_iface, gpointer data);

G_DEFINE_TYPE_WITH_CODE (MuvexC2SPorter, muvex_c2s_porter, G_TYPE_OBJECT,
    G_ADD_PRIVATE (MuvexC2SPorter) G_IMPLEMENT_INTERFACE (MUVEX_TYPE_PORTER, porter_iface_init))

enum {
  PROP_CONNECTION = 1,
  PROP_FULL_JID,
  PROP_BARE_JID,
  PROP_RESOURCE,
};

// Destroy function of handlers_by_id, so removing an entry from that table frees the handler at
// once.
static void
handler_free (gpointer p)
{
  Handler *h = static_cast<Handler *> (p);
  g_free (h->node);
  g_free (h->domain);
  g_free (h->resource);
  if (h->pattern != NULL)
    g_object_unref (h->pattern);
  g_slice_free (Handler, h);
}

// The table of handlers owns its values, but pending_iqs owns neither keys nor values:
// pending_iq_remove releases those. Ids start at 1 because add_handler returns 0 for failure.
static void
muvex_c2s_porter_init (MuvexC2SPorter *self)
{
  self->priv = static_cast<MuvexC2SPorterPrivate *> (muvex_c2s_porter_get_instance_private (self));
  self->priv->sending_queue = g_queue_new ();
  self->priv->withheld = g_queue_new ();
  self->priv->handlers_by_id = g_hash_table_new_full (NULL, NULL, NULL, handler_free);
  self->priv->pending_iqs = g_hash_table_new (g_str_hash, g_str_equal);
  self->priv->next_handler_id = 1;
}

static void
set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexC2SPorterPrivate *priv = MUVEX_C2S_PORTER (object)->priv;
  switch (id)
    {
    case PROP_CONNECTION:
      // Connection and full JID can be set once; the assertions stop a second value from replacing
      // the first, which would leave the derived parts or a running read out of step.
      g_assert (priv->connection == NULL);
      priv->connection = MUVEX_XMPP_CONNECTION (g_value_dup_object (value));
      break;
      case PROP_FULL_JID: {
        g_assert (priv->full_jid == NULL);
        priv->full_jid = g_value_dup_string (value);
        gchar *node = NULL, *domain = NULL, *resource = NULL;
        // Derives the other identity strings here. For u@d/r the bare JID becomes u@d, the domain
        // d and the resource r. The decoded domain and resource are handed over to the private
        // state, while node is only needed for composing and is freed. If decoding fails all three
        // stay NULL.
        if (priv->full_jid != NULL && muvex_decode_jid (priv->full_jid, &node, &domain, &resource))
          {
            priv->bare_jid = muvex_compose_jid (node, domain, NULL);
            priv->domain = domain;
            priv->resource = resource;
            g_free (node);
          }
      }
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexC2SPorterPrivate *priv = MUVEX_C2S_PORTER (object)->priv;
  switch (id)
    {
    case PROP_CONNECTION:
      g_value_set_object (value, priv->connection);
      break;
    case PROP_FULL_JID:
      g_value_set_string (value, priv->full_jid);
      break;
    case PROP_BARE_JID:
      g_value_set_string (value, priv->bare_jid);
      break;
    case PROP_RESOURCE:
      g_value_set_string (value, priv->resource);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static guint add_handler (MuvexC2SPorter *self, MuvexStanzaType type, MuvexStanzaSubType sub_type, int rule,
    const gchar *jid, guint priority, MuvexPorterHandlerFunc func, gpointer user_data, MuvexStanza *pattern);
static gboolean iq_reply_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer user_data);
static gboolean stream_error_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer user_data);

// Installs the porter's own handlers, once the construction properties are known. Without a
// connection or full JID it stops early and installs none.
static void
constructed (GObject *object)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (object);
  G_OBJECT_CLASS (muvex_c2s_porter_parent_class)->constructed (object);
  if (!_muvex_require_property (object, self->priv->connection, "connection")
      || !_muvex_require_property (object, self->priv->full_jid, "full-jid"))
    return;
  // Replies are taken from anyone here because iq_reply_cb checks the sender itself against the
  // pending request. Top priority puts these handlers ahead of lower ones, but a handler
  // registered later at the same top priority still goes before them.
  add_handler (self, MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_RESULT, RULE_ANYONE, NULL,
      MUVEX_PORTER_HANDLER_PRIORITY_MAX, iq_reply_cb, NULL, NULL);
  add_handler (self, MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_ERROR, RULE_ANYONE, NULL,
      MUVEX_PORTER_HANDLER_PRIORITY_MAX, iq_reply_cb, NULL, NULL);
  add_handler (self, MUVEX_STANZA_TYPE_STREAM_ERROR, MUVEX_STANZA_SUB_TYPE_NONE, RULE_ANYONE, NULL,
      MUVEX_PORTER_HANDLER_PRIORITY_MAX, stream_error_cb, NULL, NULL);
}

static void
dispose (GObject *object)
{
  MuvexC2SPorterPrivate *priv = MUVEX_C2S_PORTER (object)->priv;
  // GObject may run dispose more than once, so the releasing is done on the first pass only.
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      if (priv->receive_cancellable != NULL)
        {
          g_warning ("Disposing an open XMPP porter");
          g_cancellable_cancel (priv->receive_cancellable);
          g_clear_object (&priv->receive_cancellable);
        }
      g_clear_object (&priv->connection);
      g_clear_object (&priv->close_result);
      g_clear_object (&priv->close_cancellable);
      g_clear_object (&priv->force_close_result);
      g_clear_object (&priv->force_close_cancellable);
    }
  G_OBJECT_CLASS (muvex_c2s_porter_parent_class)->dispose (object);
}

static void
finalize (GObject *object)
{
  MuvexC2SPorterPrivate *priv = MUVEX_C2S_PORTER (object)->priv;
  // Holds because the task of each queued request references the porter: finalize can't be reached
  // while a request is still queued.
  g_assert (g_queue_get_length (priv->sending_queue) == 0);
  g_queue_free (priv->sending_queue);
  g_queue_free_full (priv->withheld, g_object_unref);
  // Frees only the list cells; the handlers themselves go with handlers_by_id on the next line.
  g_list_free (priv->handlers);
  g_hash_table_unref (priv->handlers_by_id);
  g_hash_table_unref (priv->pending_iqs);
  g_list_free_full (priv->event_patterns, g_object_unref);
  g_free (priv->full_jid);
  g_free (priv->bare_jid);
  g_free (priv->resource);
  g_free (priv->domain);
  G_OBJECT_CLASS (muvex_c2s_porter_parent_class)->finalize (object);
}

static void
muvex_c2s_porter_class_init (MuvexC2SPorterClass *klass)
{
  klass->set_property = set_property;
  klass->get_property = get_property;
  klass->constructed = constructed;
  klass->dispose = dispose;
  klass->finalize = finalize;
  g_object_class_override_property (klass, PROP_CONNECTION, "connection");
  g_object_class_override_property (klass, PROP_FULL_JID, "full-jid");
  g_object_class_override_property (klass, PROP_BARE_JID, "bare-jid");
  g_object_class_override_property (klass, PROP_RESOURCE, "resource");
}

MuvexPorter *
muvex_c2s_porter_new (MuvexXmppConnection *connection, const gchar *full_jid)
{
  return MUVEX_PORTER (
      g_object_new (MUVEX_TYPE_C2S_PORTER, "connection", connection, "full-jid", full_jid, NULL));
}

/* Handlers */

static guint
add_handler (MuvexC2SPorter *self, MuvexStanzaType type, MuvexStanzaSubType sub_type, int rule,
    const gchar *jid, guint priority, MuvexPorterHandlerFunc func, gpointer user_data, MuvexStanza *pattern)
{
  MuvexC2SPorterPrivate *priv = self->priv;
  Handler *h = g_slice_new0 (Handler);
  if (rule == RULE_JID)
    {
      g_assert (jid != NULL);
      if (!muvex_decode_jid (jid, &h->node, &h->domain, &h->resource))
        {
          g_critical ("from='%s' isn't a valid JID", jid);
          g_slice_free (Handler, h);
          return 0;
        }
      g_assert (h->domain != NULL);
    }
  else
    g_assert (jid == NULL);
  h->type = type;
  h->sub_type = sub_type;
  h->rule = rule;
  h->priority = priority;
  h->pattern = pattern != NULL ? MUVEX_STANZA (g_object_ref (pattern)) : NULL;
  h->func = func;
  h->user_data = user_data;
  h->id = priv->next_handler_id++;
  g_hash_table_insert (priv->handlers_by_id, GUINT_TO_POINTER (h->id), h);

  /* In front of every handler of the same priority. */
  GList *l = priv->handlers;
  // Skips only strictly higher priorities. With priorities 9, 5, 5 in the list a new 5 stops at
  // the first 5 and goes in front of it, giving 9, new 5, 5, 5.
  while (l != NULL && static_cast<Handler *> (l->data)->priority > priority)
    l = l->next;
  priv->handlers = g_list_insert_before (priv->handlers, l, h);
  return h->id;
}

static guint
register_from_by_stanza (MuvexPorter *porter, MuvexStanzaType type, MuvexStanzaSubType sub_type,
    const gchar *from, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    MuvexStanza *stanza)
{
  return add_handler (
      MUVEX_C2S_PORTER (porter), type, sub_type, RULE_JID, from, priority, handler, user_data, stanza);
}

static guint
register_from_anyone_by_stanza (MuvexPorter *porter, MuvexStanzaType type, MuvexStanzaSubType sub_type,
    guint priority, MuvexPorterHandlerFunc handler, gpointer user_data, MuvexStanza *stanza)
{
  return add_handler (
      MUVEX_C2S_PORTER (porter), type, sub_type, RULE_ANYONE, NULL, priority, handler, user_data, stanza);
}

guint
muvex_c2s_porter_register_handler_from_server_by_stanza (MuvexC2SPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    MuvexStanza *stanza)
{
  g_return_val_if_fail (MUVEX_IS_C2S_PORTER (self), 0);
  if (type == MUVEX_STANZA_TYPE_NONE)
    g_return_val_if_fail (stanza == NULL, 0);
  else
    g_return_val_if_fail (MUVEX_IS_STANZA (stanza), 0);
  return add_handler (self, type, sub_type, RULE_SERVER, NULL, priority, handler, user_data, stanza);
}

guint
muvex_c2s_porter_register_handler_from_server_va (MuvexC2SPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    va_list ap)
{
  g_return_val_if_fail (MUVEX_IS_C2S_PORTER (self), 0);
  MuvexStanza *pattern = NULL;
  if (type == MUVEX_STANZA_TYPE_NONE)
    {
      // Looks at the first variadic argument through a copy, which leaves the caller's list
      // unread. Only an immediate terminating 0 is accepted, as a pattern can't be built without a
      // stanza type.
      va_list copy;
      va_copy (copy, ap);
      int first = va_arg (copy, int);
      va_end (copy);
      g_return_val_if_fail (first == 0
                                && "pattern matching is not "
                                   "supported when matching stanzas of any type",
          0);
    }
  else
    {
      // The pattern is built without a sub type, since handle_stanza compares the sub type
      // separately from the pattern.
      pattern = muvex_stanza_build_va (type, MUVEX_STANZA_SUB_TYPE_NONE, NULL, NULL, ap);
      g_assert (pattern != NULL);
    }
  guint id = muvex_c2s_porter_register_handler_from_server_by_stanza (
      self, type, sub_type, priority, handler, user_data, pattern);
  // The registration holds its own reference by now, so the one from building the pattern is
  // dropped.
  if (pattern != NULL)
    g_object_unref (pattern);
  return id;
}

guint
muvex_c2s_porter_register_handler_from_server (MuvexC2SPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data, ...)
{
  va_list ap;
  va_start (ap, user_data);
  guint id = muvex_c2s_porter_register_handler_from_server_va (
      self, type, sub_type, priority, handler, user_data, ap);
  va_end (ap);
  return id;
}

static void
unregister_handler (MuvexPorter *porter, guint id)
{
  MuvexC2SPorterPrivate *priv = MUVEX_C2S_PORTER (porter)->priv;
  Handler *h = static_cast<Handler *> (g_hash_table_lookup (priv->handlers_by_id, GUINT_TO_POINTER (id)));
  if (h == NULL)
    {
      g_warning ("Trying to remove an unregistered handler: %u", id);
      return;
    }
  // The list has to give up the handler first, because removing it from the table frees it. Doing
  // this from inside a running handler is allowed, even for that handler itself.
  priv->handlers = g_list_remove (priv->handlers, h);
  g_hash_table_remove (priv->handlers_by_id, GUINT_TO_POINTER (id));
}

/* Dispatch */

static gboolean
from_server (MuvexC2SPorterPrivate *priv, MuvexStanza *stanza)
{
  // A stanza without a from attribute counts as coming from the server. Otherwise the address must
  // equal our full JID, our bare JID or our domain: for u@d/r that accepts u@d/r, u@d and d, but
  // not u@d/other.
  const gchar *from = muvex_stanza_get_from (stanza);
  if (from == NULL)
    return TRUE;
  gchar *node = NULL, *domain = NULL, *resource = NULL;
  if (!muvex_decode_jid (from, &node, &domain, &resource))
    return FALSE;
  // Decoding and composing again brings the address into the same form as the stored JIDs before
  // they are compared.
  gchar *jid = muvex_compose_jid (node, domain, resource);
  gboolean yes = !muvex_strdiff (jid, priv->full_jid) || !muvex_strdiff (jid, priv->bare_jid)
                 || !muvex_strdiff (jid, priv->domain);
  g_free (jid);
  g_free (node);
  g_free (domain);
  g_free (resource);
  return yes;
}

// Offers a stanza to the matching handlers in order of priority until one returns TRUE. Each test
// in the loop rules a handler out, so the callback runs only when type, sub type, sender rule and
// pattern all agree.
static void
handle_stanza (MuvexC2SPorter *self, MuvexStanza *stanza)
{
  MuvexC2SPorterPrivate *priv = self->priv;
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (stanza, &type, &sub_type);
  gboolean server = from_server (priv, stanza);
  gchar *node = NULL, *domain = NULL, *resource = NULL;
  const gchar *from = muvex_stanza_get_from (stanza);
  // When this is FALSE no RULE_JID handler can match, while the other rules are still tried.
  gboolean decoded = from != NULL && muvex_decode_jid (from, &node, &domain, &resource);

  /* Handlers may come and go while one runs: the walk goes by id over a
   * snapshot and skips those that left meanwhile. */
  GArray *ids = g_array_new (FALSE, FALSE, sizeof (guint));
  for (GList *l = priv->handlers; l != NULL; l = l->next)
    g_array_append_val (ids, static_cast<Handler *> (l->data)->id);

  gboolean handled = FALSE;
  for (guint i = 0; i < ids->len && !handled; i++)
    {
      // Looks the handler up afresh for each id, since an earlier callback may have unregistered
      // and freed it. Handlers added during the walk are not in the snapshot and do not see this
      // stanza.
      Handler *h = static_cast<Handler *> (
          g_hash_table_lookup (priv->handlers_by_id, GUINT_TO_POINTER (g_array_index (ids, guint, i))));
      if (h == NULL)
        continue;
      if (h->type != MUVEX_STANZA_TYPE_NONE && h->type != type)
        continue;
      if (h->sub_type != MUVEX_STANZA_SUB_TYPE_NONE && h->sub_type != sub_type)
        continue;
      if (h->rule == RULE_SERVER && !server)
        continue;
      if (h->rule == RULE_JID
          && (!decoded || muvex_strdiff (h->node, node) || muvex_strdiff (h->domain, domain)
              || (h->resource != NULL && muvex_strdiff (h->resource, resource))))
        continue;
      // The pattern matches when the stanza contains at least what the pattern contains; extra
      // content in the stanza does no harm.
      if (h->pattern != NULL
          && !muvex_node_is_superset (
              muvex_stanza_get_top_node (stanza), muvex_stanza_get_top_node (h->pattern)))
        continue;
      // The callback may unregister its own handler, which frees h, so h must not be used after
      // this call.
      handled = h->func (MUVEX_PORTER (self), stanza, h->user_data);
    }
  g_array_unref (ids);
  g_free (node);
  g_free (domain);
  g_free (resource);

  // A get or set expects an answer, so one that nobody handled is answered with
  // service-unavailable. Unhandled results and errors are dropped silently, as answering those
  // could make two ends reply to each other without end.
  if (!handled && type == MUVEX_STANZA_TYPE_IQ
      && (sub_type == MUVEX_STANZA_SUB_TYPE_GET || sub_type == MUVEX_STANZA_SUB_TYPE_SET))
    muvex_porter_send_iq_error (MUVEX_PORTER (self), stanza, MUVEX_XMPP_ERROR_SERVICE_UNAVAILABLE, NULL);
}

/* Sending */

static void
send_request_free (SendRequest *r)
{
  if (r->cancelled_id != 0)
    g_cancellable_disconnect (r->cancellable, r->cancelled_id);
  /* Failed or written before the withdrawal ran: it must not see this
   * request any more. */
  if (r->cancel_idle != 0)
    g_source_remove (r->cancel_idle);
  g_clear_object (&r->cancellable);
  g_object_unref (r->stanza);
  g_clear_object (&r->result);
  g_slice_free (SendRequest, r);
}

static void write_stream_end (MuvexC2SPorter *self);

// Called whenever a stanza write or a ping finishes, so that an orderly close that was waiting
// goes on at the first moment nothing is outstanding.
static void
check_pending_close (MuvexC2SPorter *self)
{
  MuvexC2SPorterPrivate *priv = self->priv;
  if (priv->waiting_to_close && g_queue_is_empty (priv->sending_queue) && !priv->keep_alive)
    write_stream_end (self);
}

// Fails every queued request with a copy of the error; the caller keeps the original. The head may
// still be in the middle of its write here.
static void
terminate_sending (MuvexC2SPorter *self, const GError *error)
{
  /* The callbacks may send again: those sends start a queue of their
   * own instead of being failed with this one. */
  GQueue *doomed = self->priv->sending_queue;
  self->priv->sending_queue = g_queue_new ();
  // Tells stanza_written that the write still in progress no longer belongs to the head of the
  // queue. Otherwise its completion would pop and report a newer request as written.
  self->priv->head_written = FALSE;
  SendRequest *r;
  while ((r = static_cast<SendRequest *> (g_queue_pop_head (doomed))) != NULL)
    {
      g_task_return_error (r->result, g_error_copy (error));
      send_request_free (r);
    }
  g_queue_free (doomed);
}

static void write_head (MuvexC2SPorter *self);

// Ends the write begun by write_head. A failure fails the whole queue, because later stanzas can't
// sensibly follow on a broken stream; a success completes the head and moves on to the next one.
static void
stanza_written (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (user_data);
  MuvexC2SPorterPrivate *priv = self->priv;
  GError *error = NULL;
  // Cleared before any callback runs, so that a send made from a callback can start its own write.
  priv->writing = FALSE;
  if (!muvex_xmpp_connection_send_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    {
      terminate_sending (self, error);
      g_error_free (error);
    }
  else
    {
      SendRequest *r
          = priv->head_written ? static_cast<SendRequest *> (g_queue_pop_head (priv->sending_queue)) : NULL;
      priv->head_written = FALSE;
      if (r != NULL)
        {
          g_task_return_boolean (r->result, TRUE);
          send_request_free (r);
        }
      /* The callback may have sent again, and that send may already be
       * on its way. */
      if (!priv->writing && !g_queue_is_empty (priv->sending_queue))
        write_head (self);
    }
  check_pending_close (self);
  // Drops the reference taken in write_head, which kept the porter alive during the write.
  g_object_unref (self);
}

// Starts writing the first request that is not cancelled. The request stays at the head of the
// queue until stanza_written pops it, which is what makes a send arriving meanwhile wait.
static void
write_head (MuvexC2SPorter *self)
{
  MuvexC2SPorterPrivate *priv = self->priv;
  g_assert (!priv->writing);
  /* A request cancelled while it waited is withdrawn, not written: handed
   * to the connection with its cancellable already cancelled, its write
   * would fail and take every send queued behind it down too.  The
   * withdrawn ones complete after the next write has started, so that a
   * send from their callbacks queues behind it. */
  GQueue withdrawn = G_QUEUE_INIT;
  SendRequest *r;
  while ((r = static_cast<SendRequest *> (g_queue_peek_head (priv->sending_queue))) != NULL
         && r->cancellable != NULL && g_cancellable_is_cancelled (r->cancellable))
    g_queue_push_tail (&withdrawn, g_queue_pop_head (priv->sending_queue));
  if (r != NULL)
    {
      // From here on the connection watches the cancellable. The queue's own handler must go,
      // since a request being written can't be withdrawn any more.
      if (r->cancelled_id != 0)
        {
          g_cancellable_disconnect (r->cancellable, r->cancelled_id);
          r->cancelled_id = 0;
        }
      // Both flags are set before the write starts and before the signal is emitted, so a send
      // from a signal handler queues up and does not start a second write.
      priv->writing = TRUE;
      priv->head_written = TRUE;
      g_object_ref (self);
      muvex_xmpp_connection_send_stanza_async (
          priv->connection, r->stanza, r->cancellable, stanza_written, self);
      g_signal_emit_by_name (self, "sending", r->stanza);
    }
  // These requests are no longer in sending_queue, so a callback that closes the porter can't fail
  // them a second time.
  while ((r = static_cast<SendRequest *> (g_queue_pop_head (&withdrawn))) != NULL)
    {
      g_task_return_new_error (r->result, G_IO_ERROR, G_IO_ERROR_CANCELLED, "Sending was cancelled");
      send_request_free (r);
    }
}

static gboolean
send_cancelled_idle (gpointer data)
{
  SendRequest *r = static_cast<SendRequest *> (data);
  MuvexC2SPorterPrivate *priv = r->self->priv;
  r->cancel_idle = 0;
  /* Only a request that still waits in the queue can be withdrawn, not
   * one whose write has started. */
  GList *link = g_queue_find (priv->sending_queue, r);
  // The head is left alone while head_written is set, as the connection is working on its stanza.
  // A head that is merely waiting, for instance behind a ping, can still be withdrawn.
  if (link != NULL && (link != priv->sending_queue->head || !priv->head_written))
    {
      g_queue_delete_link (priv->sending_queue, link);
      r->cancelled_id = 0;
      g_task_return_new_error (r->result, G_IO_ERROR, G_IO_ERROR_CANCELLED, "Sending was cancelled");
      send_request_free (r);
    }
  return G_SOURCE_REMOVE;
}

// Runs inside the cancellable's signal, where g_cancellable_disconnect would deadlock. Freeing the
// request may need that call, so the withdrawal is left to an idle callback. For a cancellable
// that is already cancelled, g_cancellable_connect runs this at once.
static void
send_cancelled (GCancellable *cancellable, gpointer data)
{
  (void) cancellable;
  SendRequest *r = static_cast<SendRequest *> (data);
  if (r->cancel_idle == 0)
    r->cancel_idle = g_idle_add (send_cancelled_idle, r);
}

// TRUE while an orderly or forced close is in progress. It says nothing about a close that has
// completed; local_closed and remote_closed record that.
static gboolean
closing (MuvexC2SPorterPrivate *priv)
{
  return priv->close_result != NULL || priv->force_close_result != NULL;
}

// Appends a stanza to the queue and starts writing it if nothing else is outstanding. The stanza
// is referenced, not copied, so it must not be changed until the send has completed.
static void
send_async (MuvexPorter *porter, MuvexStanza *stanza, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (porter);
  MuvexC2SPorterPrivate *priv = self->priv;
  g_return_if_fail (priv->connection != NULL);
  if (closing (priv))
    {
      g_task_report_new_error (self, callback, user_data,
          reinterpret_cast<gpointer> (&muvex_porter_send_async), MUVEX_PORTER_ERROR,
          MUVEX_PORTER_ERROR_CLOSING, "Porter is closing");
      return;
    }
  SendRequest *r = g_slice_new0 (SendRequest);
  r->self = self;
  r->stanza = MUVEX_STANZA (g_object_ref (stanza));
  if (cancellable != NULL)
    r->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
  // The task is not given the cancellable. A GTask reports cancellation by default even when the
  // work succeeded, which would tell the caller that a stanza already written had been cancelled.
  r->result = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (r->result, reinterpret_cast<gpointer> (&muvex_porter_send_async));
  g_queue_push_tail (priv->sending_queue, r);
  // A length of 1 means this request is the head. The two flags cover what the length can't show:
  // a ping in progress, or a write whose request has already been failed and removed.
  if (g_queue_get_length (priv->sending_queue) == 1 && !priv->keep_alive && !priv->writing)
    write_head (self);
  else if (cancellable != NULL)
    r->cancelled_id = g_cancellable_connect (cancellable, G_CALLBACK (send_cancelled), r, NULL);
}

static gboolean
send_finish (MuvexPorter *porter, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, porter), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

/* IQs */

static void
pending_iq_remove (MuvexC2SPorter *self, PendingIq *p)
{
  g_hash_table_remove (self->priv->pending_iqs, p->id);
  if (p->cancelled_id != 0)
    g_cancellable_disconnect (p->cancellable, p->cancelled_id);
  g_clear_object (&p->cancellable);
  g_clear_object (&p->result);
  g_free (p->recipient);
  g_free (p->id);
  g_slice_free (PendingIq, p);
}

/* Completes a pending request from the main loop with an error. */
static void
pending_iq_fail (PendingIq *p, GError *error)
{
  // Takes the task out of the record before completing it, because the callback may run at once
  // and reach this request again through a close. The error passes to the task.
  GTask *task = p->result;
  p->result = NULL;
  g_task_return_error (task, error);
  g_object_unref (task);
}

// Runs when the write of the request has ended. A success leaves the record waiting for its reply;
// a failure is passed on to the caller as the result of the IQ.
static void
iq_written (GObject *source, GAsyncResult *res, gpointer user_data)
{
  PendingIq *p = static_cast<PendingIq *> (user_data);
  MuvexC2SPorter *self = p->self;
  GError *error = NULL;
  gboolean ok = muvex_porter_send_finish (MUVEX_PORTER (source), res, &error);
  p->sent = TRUE;
  if (!ok && p->result != NULL)
    {
      GTask *task = p->result;
      p->result = NULL;
      g_task_return_error (task, error);
      g_object_unref (task);
      // The task owns the error now, so the clearing below must not free it.
      error = NULL;
    }
  g_clear_error (&error);
  // The caller has already been answered, for example because the reply arrived before the write
  // was reported, so the record is no longer needed. If an idle callback is waiting, the removal
  // is left to that callback.
  if (p->result == NULL && !p->failing)
    pending_iq_remove (self, p);
  // Matches the reference taken in send_iq_async; until here it kept the porter alive even when
  // the task was already gone.
  g_object_unref (self);
}

static gboolean
iq_cancelled_idle (gpointer data)
{
  PendingIq *p = static_cast<PendingIq *> (data);
  /* The reference taken when this was scheduled: the caller's callback
   * may drop the last of its own. */
  MuvexC2SPorter *self = p->self;
  p->failing = FALSE;
  if (p->result != NULL)
    pending_iq_fail (p, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_CANCELLED, "IQ sending was cancelled"));
  // If the write has not been reported yet, the record stays without a task and iq_written removes
  // it.
  if (p->sent)
    pending_iq_remove (self, p);
  g_object_unref (self);
  return G_SOURCE_REMOVE;
}

static void
iq_cancelled (GCancellable *cancellable, gpointer data)
{
  (void) cancellable;
  PendingIq *p = static_cast<PendingIq *> (data);
  // This runs inside the cancellable's signal, where disconnecting would deadlock. Zeroing the id
  // keeps later cleanup from disconnecting, and the completion itself is moved to an idle
  // callback.
  p->cancelled_id = 0;
  if (p->failing)
    return;
  p->failing = TRUE;
  /* The request may meanwhile be completed otherwise and the caller let
   * go of the porter: the porter stays until this has run. */
  g_object_ref (p->self);
  g_idle_add (iq_cancelled_idle, p);
}

// Sends an IQ get or set and completes with its reply. Two independent events follow, the end of
// the write and the reply, and the record in pending_iqs joins them.
static void
send_iq_async (MuvexPorter *porter, MuvexStanza *stanza, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (porter);
  MuvexC2SPorterPrivate *priv = self->priv;
  g_return_if_fail (priv->connection != NULL);
  gpointer tag = reinterpret_cast<gpointer> (&muvex_porter_send_iq_async);
  if (closing (priv))
    {
      gchar *text = muvex_node_to_string (muvex_stanza_get_top_node (stanza));
      g_task_report_new_error (self, callback, user_data, tag, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_CLOSING,
          "Porter is closing: iq '%s' aborted", text);
      g_free (text);
      return;
    }
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (stanza, &type, &sub_type);
  if (type != MUVEX_STANZA_TYPE_IQ
      || (sub_type != MUVEX_STANZA_SUB_TYPE_GET && sub_type != MUVEX_STANZA_SUB_TYPE_SET))
    {
      g_task_report_new_error (self, callback, user_data, tag, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_NOT_IQ,
          "Stanza is not an IQ query");
      return;
    }

  gchar *id;
  // Draws ids until one is not in use by a pending request, freeing each that collides. A
  // duplicate would replace the earlier table entry and its caller would lose its reply.
  do
    id = muvex_xmpp_connection_new_id (priv->connection);
  while (g_hash_table_contains (priv->pending_iqs, id) && (g_free (id), TRUE));
  MuvexNode *top = muvex_stanza_get_top_node (stanza);
  // Writes the id into the caller's own stanza and replaces an id set there before. iq_reply_cb
  // finds the request by this value.
  muvex_node_set_attribute (top, "id", id);

  PendingIq *p = g_slice_new0 (PendingIq);
  p->self = self;
  p->id = id;
  p->result = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (p->result, tag);
  const gchar *to = muvex_stanza_get_to (stanza);
  if (to != NULL)
    {
      // Normalised so that a reply whose from differs only in spelling still compares equal; an
      // address that can't be normalised is kept as it is.
      p->recipient = muvex_normalise_jid (to);
      if (p->recipient == NULL)
        p->recipient = g_strdup (to);
    }
  // The same cancellable also goes to the send below. This handler covers the time after the
  // write, when the request is only waiting for its reply.
  if (cancellable != NULL)
    {
      p->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
      p->cancelled_id = g_cancellable_connect (cancellable, G_CALLBACK (iq_cancelled), p, NULL);
    }
  g_hash_table_insert (priv->pending_iqs, p->id, p);
  // Held until iq_written has run, since the caller may be answered earlier and let go of the
  // porter.
  g_object_ref (self);
  send_async (porter, stanza, cancellable, iq_written, p);
}

static MuvexStanza *
send_iq_finish (MuvexPorter *porter, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, porter), NULL);
  // The reference held by the task passes to the caller, who has to release the reply. On failure
  // the result is NULL and error is set.
  return MUVEX_STANZA (g_task_propagate_pointer (G_TASK (result), error));
}

/* Whether a reply comes from the entity the request was sent to. */
static gboolean
reply_from_recipient (MuvexC2SPorterPrivate *priv, const gchar *recipient, const gchar *from)
{
  if (!muvex_strdiff (from, recipient))
    return TRUE;
  // A reply without from comes from the server on behalf of our account. For our own JID u@d/r it
  // is accepted when the request went to d, u@d/r or u@d, but not when it went to another contact.
  if (from == NULL)
    return !muvex_strdiff (recipient, priv->domain) || !muvex_strdiff (recipient, priv->full_jid)
           || !muvex_strdiff (recipient, priv->bare_jid);
  gchar *normal = muvex_normalise_jid (from);
  if (normal == NULL)
    return FALSE;
  // Accepts three cases: the reply's address equals the recipient; the request had no to and the
  // reply comes from our full JID, bare JID or domain; or the reply comes from our full JID and
  // the request went to our own full or bare JID. So u@d/r may answer for u@d, but x@d may not.
  gboolean ok
      = !muvex_strdiff (normal, recipient)
        || (recipient == NULL
            && (!muvex_strdiff (normal, priv->full_jid) || !muvex_strdiff (normal, priv->bare_jid)
                || !muvex_strdiff (normal, priv->domain)))
        || (!muvex_strdiff (normal, priv->full_jid)
            && (!muvex_strdiff (recipient, priv->full_jid) || !muvex_strdiff (recipient, priv->bare_jid)));
  g_free (normal);
  return ok;
}

// Matches a result or error to its request by id and sender. Returning FALSE leaves the stanza to
// other handlers, and a reply from the wrong sender leaves the request pending for the right one.
static gboolean
iq_reply_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer user_data)
{
  (void) user_data;
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (porter);
  const gchar *id = muvex_node_get_attribute (muvex_stanza_get_top_node (stanza), "id");
  if (id == NULL)
    return FALSE;
  PendingIq *p = static_cast<PendingIq *> (g_hash_table_lookup (self->priv->pending_iqs, id));
  if (p == NULL)
    return FALSE;
  if (!reply_from_recipient (self->priv, p->recipient, muvex_stanza_get_from (stanza)))
    return FALSE;
  gboolean handled = FALSE;
  // If the task is already gone, the caller was answered by an earlier reply or an error, and this
  // stanza is reported as not handled.
  if (p->result != NULL)
    {
      GTask *task = p->result;
      p->result = NULL;
      // The task takes its own reference to the reply, because the reading loop drops the stanza
      // after dispatch. The reference is released if the caller never collects the result.
      g_task_return_pointer (task, g_object_ref (stanza), g_object_unref);
      g_object_unref (task);
      handled = TRUE;
    }
  if (p->sent && !p->failing)
    pending_iq_remove (self, p);
  return handled;
}

/* Reading and the remote end */

static void receive_next (MuvexC2SPorter *self);
static void start_connection_force_close (MuvexC2SPorter *self);
static void complete_close (MuvexC2SPorter *self, GError *error);

// Completes one request on behalf of fail_pending_iqs. A reply or write failure may have completed
// it first, in which case the error copy is just freed.
static gboolean
fail_iq_idle (gpointer data)
{
  std::pair<PendingIq *, GError *> *job = static_cast<std::pair<PendingIq *, GError *> *> (data);
  PendingIq *p = job->first;
  /* The reference taken when this was scheduled: the caller's callback
   * may drop the last of its own. */
  MuvexC2SPorter *self = p->self;
  p->failing = FALSE;
  if (p->result != NULL)
    pending_iq_fail (p, job->second);
  else
    g_error_free (job->second);
  if (p->sent)
    pending_iq_remove (self, p);
  delete job;
  g_object_unref (self);
  return G_SOURCE_REMOVE;
}

// Schedules a failure for each IQ that is still unanswered. Completion is left to idle callbacks
// because a caller's callback could add or remove entries, which is not allowed while the table is
// being iterated.
static void
fail_pending_iqs (MuvexC2SPorter *self, const GError *error)
{
  GHashTableIter iter;
  gpointer value;
  g_hash_table_iter_init (&iter, self->priv->pending_iqs);
  while (g_hash_table_iter_next (&iter, NULL, &value))
    {
      PendingIq *p = static_cast<PendingIq *> (value);
      // The request is about to fail anyway, so its cancellable should no longer act on it.
      if (p->cancelled_id != 0)
        {
          g_cancellable_disconnect (p->cancellable, p->cancelled_id);
          p->cancelled_id = 0;
        }
      /* The remote end may go away and the porter be closed before the
       * first idle callback runs: the request is failed once. */
      if (p->result != NULL && !p->failing)
        {
          p->failing = TRUE;
          /* The write of the request may fail and complete it before this
           * runs, and the caller then let go of the porter: the porter
           * stays until this has run. */
          g_object_ref (self);
          g_idle_add (fail_iq_idle, new std::pair<PendingIq *, GError *> (p, g_error_copy (error)));
        }
    }
}

// Common end of the reading side, for a closed stream, a stream error or a failed read. The error
// stays with the caller; whatever needs it later gets a copy.
static void
remote_ending (MuvexC2SPorter *self, const GError *error)
{
  MuvexC2SPorterPrivate *priv = self->priv;
  // Signal handlers and the close callback may drop the last outside reference while this function
  // still uses the private state.
  g_object_ref (self);
  fail_pending_iqs (self, error);
  // Set before the signals, so that a handler which forces a close from there goes straight to the
  // connection and does not try to cancel a read that has already ended.
  priv->remote_closed = TRUE;
  gboolean clean = error->domain == MUVEX_XMPP_CONNECTION_ERROR
                   && error->code == MUVEX_XMPP_CONNECTION_ERROR_STREAM_CLOSED;
  if (clean)
    g_signal_emit_by_name (self, "remote-closed");
  else
    g_signal_emit_by_name (self, "remote-error", guint (error->domain), error->code, error->message);
  // An orderly close completes here only if our stream end is already out. If it isn't,
  // stream_end_written finds remote_closed set and completes the close itself.
  if (priv->close_result != NULL && priv->local_closed)
    complete_close (self, clean ? NULL : g_error_copy (error));
  g_clear_object (&priv->receive_cancellable);
  g_object_unref (self);
}

// Treats a received stream error like a broken stream. remote_ending sets remote_closed, which
// makes stanza_received stop reading after this stanza.
static gboolean
stream_error_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer user_data)
{
  (void) user_data;
  GError *error = NULL;
  gboolean ret = muvex_stanza_extract_stream_error (stanza, &error);
  g_return_val_if_fail (ret, FALSE);
  remote_ending (MUVEX_C2S_PORTER (porter), error);
  g_error_free (error);
  return TRUE;
}

static void
build_event_patterns (MuvexC2SPorterPrivate *priv)
{
  static const gchar *const nodes[] = {
    "http://jabber.org/protocol/geoloc",
    "http://jabber.org/protocol/nick",
    "http://laptop.org/xmpp/buddy-properties",
    "http://laptop.org/xmpp/activities",
    "http://laptop.org/xmpp/current-activity",
    "http://laptop.org/xmpp/activity-properties",
  };
  for (const gchar *node : nodes)
    {
      MuvexStanza *pattern = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, NULL,
          NULL, '(', "event", ':', NS_PUBSUB_EVENT, '(', "items", '@', "node", node, ')', ')', 0);
      priv->event_patterns = g_list_append (priv->event_patterns, pattern);
    }
}

// Decides what power saving may hold back: plain and unavailable presence, and messages that carry
// a pubsub event for one of the nodes in build_event_patterns. Other presence, such as
// subscription requests, is let through.
static gboolean
low_value (MuvexC2SPorterPrivate *priv, MuvexStanza *stanza)
{
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (stanza, &type, &sub_type);
  if (type == MUVEX_STANZA_TYPE_PRESENCE
      && (sub_type == MUVEX_STANZA_SUB_TYPE_NONE || sub_type == MUVEX_STANZA_SUB_TYPE_UNAVAILABLE))
    return TRUE;
  // The patterns are built on first use and kept until finalize, so a porter that never saves
  // power does not pay for them.
  if (priv->event_patterns == NULL)
    build_event_patterns (priv);
  for (GList *l = priv->event_patterns; l != NULL; l = l->next)
    if (muvex_node_is_superset (
            muvex_stanza_get_top_node (stanza), muvex_stanza_get_top_node (MUVEX_STANZA (l->data))))
      return TRUE;
  return FALSE;
}

// Hands the withheld stanzas to the handlers in order of arrival. Each one leaves the queue before
// it is dispatched, so a handler that causes another flush does not see it twice.
static void
flush_withheld (MuvexC2SPorter *self)
{
  MuvexStanza *s;
  while ((s = static_cast<MuvexStanza *> (g_queue_pop_head (self->priv->withheld))) != NULL)
    {
      handle_stanza (self, s);
      g_object_unref (s);
    }
}

// One turn of the reading loop. The next read is started only after this stanza has been
// dispatched, which keeps the handlers in stream order.
static void
stanza_received (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (user_data);
  MuvexC2SPorterPrivate *priv = self->priv;
  GError *error = NULL;
  MuvexStanza *stanza
      = muvex_xmpp_connection_recv_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error);
  if (stanza == NULL)
    {
      // During a forced close the failed read is the expected effect of cancelling it, so it leads
      // on to shutting the connection and is not reported as a remote error.
      if (priv->force_close_result != NULL)
        {
          if (!priv->forced_shutdown)
            start_connection_force_close (self);
        }
      else
        remote_ending (self, error);
      g_error_free (error);
      g_object_unref (self);
      return;
    }
  if (priv->power_saving)
    {
      if (low_value (priv, stanza))
        g_queue_push_tail (priv->withheld, g_object_ref (stanza));
      else
        {
          // Keeps the order of the stream: when presences P1 and P2 are withheld and an ordinary
          // message M arrives, the handlers see P1, P2, M.
          flush_withheld (self);
          handle_stanza (self, stanza);
        }
    }
  else
    handle_stanza (self, stanza);
  g_object_unref (stanza);

  // The flag is checked again because dispatching may have met a stream error. If a handler had
  // also forced a close by then, there is no read left to fail, so the connection is shut from
  // here, unless that has already been started.
  if (!priv->remote_closed)
    receive_next (self);
  else if (priv->force_close_result != NULL && !priv->forced_shutdown)
    start_connection_force_close (self);
  g_object_unref (self);
}

static void
receive_next (MuvexC2SPorter *self)
{
  if (self->priv->connection == NULL)
    return;
  // The reference keeps the porter alive during the read and is dropped in stanza_received. A
  // started porter therefore lives on until its reading ends.
  muvex_xmpp_connection_recv_stanza_async (
      self->priv->connection, self->priv->receive_cancellable, stanza_received, g_object_ref (self));
}

static void
start (MuvexPorter *porter)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (porter);
  g_return_if_fail (self->priv->connection != NULL);
  // Calling start on a running porter does nothing; a second loop would put two reads on the
  // connection.
  if (self->priv->receive_cancellable != NULL)
    return;
  self->priv->receive_cancellable = g_cancellable_new ();
  receive_next (self);
}

void
muvex_c2s_porter_enable_power_saving_mode (MuvexC2SPorter *porter, gboolean enable)
{
  g_return_if_fail (MUVEX_IS_C2S_PORTER (porter));
  g_return_if_fail (porter->priv->connection != NULL);
  // Stanzas held back so far are delivered before the mode goes off, so they come ahead of
  // anything read later.
  if (porter->priv->power_saving && !enable)
    flush_withheld (porter);
  porter->priv->power_saving = enable;
}

/* Keep-alive */

static void
ping_written (GObject *source, GAsyncResult *res, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (g_task_get_source_object (task));
  // The task may hold the last reference to the porter, and it is released before the porter is
  // used for the final time.
  g_object_ref (self);
  // Cleared before the task completes, so that a send from its callback can start writing at once.
  self->priv->keep_alive = FALSE;
  GError *error = NULL;
  if (muvex_xmpp_connection_send_whitespace_ping_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    {
      g_task_return_boolean (task, TRUE);
      /* The callback may have sent, and that send is then on its way. */
      if (!self->priv->writing && !g_queue_is_empty (self->priv->sending_queue))
        write_head (self);
    }
  else
    {
      // A ping that can't be written means the stream is unusable, so the stanzas that queued up
      // behind it fail with the same error.
      terminate_sending (self, error);
      g_task_return_error (task, error);
    }
  g_object_unref (task);
  check_pending_close (self);
  g_object_unref (self);
}

void
muvex_c2s_porter_send_whitespace_ping_async (
    MuvexC2SPorter *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_C2S_PORTER (self));
  MuvexC2SPorterPrivate *priv = self->priv;
  g_return_if_fail (priv->connection != NULL);
  GTask *task = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (task, reinterpret_cast<gpointer> (&muvex_c2s_porter_send_whitespace_ping_async));
  if (closing (priv))
    {
      g_task_return_new_error (task, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_CLOSING, "Porter is closing");
      g_object_unref (task);
      return;
    }
  // Stanzas on their way, or another ping, already produce traffic. The request then succeeds
  // without writing anything.
  if (!g_queue_is_empty (priv->sending_queue) || priv->keep_alive)
    {
      g_task_return_boolean (task, TRUE);
      g_object_unref (task);
      return;
    }
  // Set before the write and the signal, so that stanzas sent meanwhile are queued and not written
  // alongside the ping.
  priv->keep_alive = TRUE;
  muvex_xmpp_connection_send_whitespace_ping_async (priv->connection, cancellable, ping_written, task);
  // The signal is also emitted for a ping, with NULL for the stanza, so its handlers have to
  // expect that.
  g_signal_emit_by_name (self, "sending", NULL);
}

gboolean
muvex_c2s_porter_send_whitespace_ping_finish (MuvexC2SPorter *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

/* Closing */

static void
complete_close (MuvexC2SPorter *self, GError *error)
{
  MuvexC2SPorterPrivate *priv = self->priv;
  GTask *task = priv->close_result;
  // Cleared before the callback can run, so that closing() no longer counts this close as pending.
  priv->close_result = NULL;
  // Cancelling does not interrupt the steps of a close. It is noticed here and replaces whatever
  // outcome the close had.
  if (priv->close_cancellable != NULL && g_cancellable_is_cancelled (priv->close_cancellable))
    {
      g_clear_error (&error);
      error = g_error_new_literal (G_IO_ERROR, G_IO_ERROR_CANCELLED, "closing operation was cancelled");
    }
  g_clear_object (&priv->close_cancellable);
  g_clear_object (&priv->force_close_cancellable);
  if (error != NULL)
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

// Second half of an orderly close. If the write failed, the close ends with that error. If it
// succeeded and the remote end is still open, the task stays pending until remote_ending completes
// it.
static void
stream_end_written (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (user_data);
  MuvexC2SPorterPrivate *priv = self->priv;
  GError *error = NULL;
  priv->local_closed = TRUE;
  gboolean ok = muvex_xmpp_connection_send_close_finish (MUVEX_XMPP_CONNECTION (source), res, &error);
  // A forced close may have taken the task over while the stream end was being written; then only
  // the error is left to clean up.
  if (priv->close_result != NULL)
    {
      if (!ok)
        complete_close (self, error);
      else if ((priv->close_cancellable != NULL && g_cancellable_is_cancelled (priv->close_cancellable))
               || priv->remote_closed)
        complete_close (self, NULL);
    }
  else
    g_clear_error (&error);
  g_object_unref (self);
}

static void
write_stream_end (MuvexC2SPorter *self)
{
  // Reset first, so that a later check_pending_close can't write a second stream end.
  self->priv->waiting_to_close = FALSE;
  muvex_xmpp_connection_send_close_async (
      self->priv->connection, NULL, stream_end_written, g_object_ref (self));
}

static void
close_async (MuvexPorter *porter, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (porter);
  MuvexC2SPorterPrivate *priv = self->priv;
  g_return_if_fail (priv->connection != NULL);
  gpointer tag = reinterpret_cast<gpointer> (&muvex_porter_close_async);
  if (priv->local_closed)
    g_task_report_new_error (self, callback, user_data, tag, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_CLOSED,
        "Porter has already been closed");
  else if (priv->receive_cancellable == NULL && !priv->remote_closed)
    g_task_report_new_error (self, callback, user_data, tag, MUVEX_PORTER_ERROR,
        MUVEX_PORTER_ERROR_NOT_STARTED, "Porter has not been started");
  else if (priv->close_result != NULL)
    g_task_report_new_error (
        self, callback, user_data, tag, G_IO_ERROR, G_IO_ERROR_PENDING, "Another close operation is pending");
  else if (priv->force_close_result != NULL)
    g_task_report_new_error (
        self, callback, user_data, tag, G_IO_ERROR, G_IO_ERROR_PENDING, "A force close operation is pending");
  else
    {
      priv->close_result = g_task_new (self, NULL, callback, user_data);
      g_task_set_source_tag (priv->close_result, tag);
      if (cancellable != NULL)
        priv->close_cancellable = G_CANCELLABLE (g_object_ref (cancellable));
      // The task is stored before the signal is emitted, so sends made by signal handlers are
      // already refused as closing.
      g_signal_emit_by_name (self, "closing");
      // Sends accepted before the close still go out. With two stanzas queued, the stream end
      // follows the second one, through check_pending_close.
      if (!g_queue_is_empty (priv->sending_queue) || priv->keep_alive)
        priv->waiting_to_close = TRUE;
      else
        write_stream_end (self);
    }
}

static gboolean
close_finish (MuvexPorter *porter, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, porter), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

// Last step of a forced close. The state is brought up to date before the task completes, so a
// callback that asks for another close is told that the porter has already been closed.
static void
connection_force_closed (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (user_data);
  MuvexC2SPorterPrivate *priv = self->priv;
  GError *error = NULL;
  muvex_xmpp_connection_force_close_finish (MUVEX_XMPP_CONNECTION (source), res, &error);
  priv->local_closed = TRUE;
  GTask *task = priv->force_close_result;
  priv->force_close_result = NULL;
  g_clear_object (&priv->receive_cancellable);
  g_clear_object (&priv->force_close_cancellable);
  if (task != NULL)
    {
      if (error != NULL)
        g_task_return_error (task, error);
      else
        g_task_return_boolean (task, TRUE);
      g_object_unref (task);
    }
  else
    g_clear_error (&error);
  g_object_unref (self);
}

static void
start_connection_force_close (MuvexC2SPorter *self)
{
  // Set before the call so that the other paths leading here do not start the shutdown a second
  // time.
  self->priv->forced_shutdown = TRUE;
  muvex_xmpp_connection_force_close_async (self->priv->connection, self->priv->force_close_cancellable,
      connection_force_closed, g_object_ref (self));
}

/* Completes a task, and drops it, with an error whatever main loop
 * iteration the task was made in. */
static gboolean
return_error_idle (gpointer data)
{
  std::pair<GTask *, GError *> *job = static_cast<std::pair<GTask *, GError *> *> (data);
  g_task_return_error (job->first, job->second);
  g_object_unref (job->first);
  delete job;
  return G_SOURCE_REMOVE;
}

// Closes without waiting for queued stanzas or the remote end. It may take over from an orderly
// close in progress, whose task then fails as forcibly closed.
static void
force_close_async (
    MuvexPorter *porter, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  MuvexC2SPorter *self = MUVEX_C2S_PORTER (porter);
  MuvexC2SPorterPrivate *priv = self->priv;
  g_return_if_fail (priv->connection != NULL);
  gpointer tag = reinterpret_cast<gpointer> (&muvex_porter_force_close_async);
  if (priv->force_close_result != NULL)
    {
      g_task_report_new_error (self, callback, user_data, tag, G_IO_ERROR, G_IO_ERROR_PENDING,
          "Another force close operation is pending");
      return;
    }
  // Without a reading loop a forced close is accepted only if the remote end has gone and our side
  // is still open; the other two cases are told apart here.
  if (priv->receive_cancellable == NULL)
    {
      if (priv->local_closed)
        {
          g_task_report_new_error (self, callback, user_data, tag, MUVEX_PORTER_ERROR,
              MUVEX_PORTER_ERROR_CLOSED, "Porter has already been closed");
          return;
        }
      if (!priv->remote_closed)
        {
          g_task_report_new_error (self, callback, user_data, tag, MUVEX_PORTER_ERROR,
              MUVEX_PORTER_ERROR_NOT_STARTED, "Porter has not been started");
          return;
        }
    }

  // Lives on the stack with a literal message, so it must not be freed or handed over. The
  // functions it is given to make copies.
  GError forcibly = { MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_FORCIBLY_CLOSED,
    const_cast<gchar *> ("Porter was closed forcibly") };
  if (priv->close_result != NULL)
    {
      /* From the main loop: its callback must find this forced close
       * under way, not start another one in the middle of it. */
      GTask *task = priv->close_result;
      priv->close_result = NULL;
      g_clear_object (&priv->close_cancellable);
      g_idle_add (return_error_idle, new std::pair<GTask *, GError *> (task, g_error_copy (&forcibly)));
    }
  else
    g_signal_emit_by_name (self, "closing");

  // Stored before the queue is failed, so that callbacks which try to send again are refused and
  // do not fill the new queue.
  priv->force_close_result = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (priv->force_close_result, tag);
  if (cancellable != NULL)
    priv->force_close_cancellable = G_CANCELLABLE (g_object_ref (cancellable));
  terminate_sending (self, &forcibly);
  fail_pending_iqs (self, &forcibly);

  if (!priv->remote_closed)
    {
      // The connection is not shut from here. The cancelled read comes back to stanza_received,
      // which sees force_close_result and goes on with the shutdown, so the read has ended before
      // the connection is closed.
      g_cancellable_cancel (priv->receive_cancellable);
    }
  else if (priv->forced_shutdown)
    {
      GTask *task = priv->force_close_result;
      priv->force_close_result = NULL;
      g_task_return_new_error (task, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_FORCIBLY_CLOSED,
          "Porter is already executing a forced-shutdown");
      g_object_unref (task);
    }
  else
    start_connection_force_close (self);
}

static gboolean
force_close_finish (MuvexPorter *porter, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, porter), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

static const gchar *
get_full_jid (MuvexPorter *porter)
{
  // Like the two getters below, returns a string the porter owns; it stays valid as long as the
  // porter does and must not be freed.
  return MUVEX_C2S_PORTER (porter)->priv->full_jid;
}

static const gchar *
get_bare_jid (MuvexPorter *porter)
{
  return MUVEX_C2S_PORTER (porter)->priv->bare_jid;
}

static const gchar *
get_resource (MuvexPorter *porter)
{
  return MUVEX_C2S_PORTER (porter)->priv->resource;
}

// Fills in the porter interface, through which the generic muvex_porter calls reach the static
// functions above. Power saving, whitespace pings and the server handlers are not part of it and
// have public functions of their own.
static void
porter_iface_init (gpointer g_iface, gpointer data)
{
  (void) data;
  MuvexPorterInterface *iface = static_cast<MuvexPorterInterface *> (g_iface);
  iface->get_full_jid = get_full_jid;
  iface->get_bare_jid = get_bare_jid;
  iface->get_resource = get_resource;
  iface->start = start;
  iface->send_async = send_async;
  iface->send_finish = send_finish;
  iface->register_handler_from_by_stanza = register_from_by_stanza;
  iface->register_handler_from_anyone_by_stanza = register_from_anyone_by_stanza;
  iface->unregister_handler = unregister_handler;
  iface->close_async = close_async;
  iface->close_finish = close_finish;
  iface->send_iq_async = send_iq_async;
  iface->send_iq_finish = send_iq_finish;
  iface->force_close_async = force_close_async;
  iface->force_close_finish = force_close_finish;
}
