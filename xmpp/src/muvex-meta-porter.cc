// MuvexMetaPorter: one client-to-server porter per link-local contact,
// opened on demand, closed when idle, behind the porter interface.
#include "muvex/muvex-meta-porter.h"
#include "muvex/muvex-c2s-porter.h"
#include "muvex/muvex-ll-connector.h"
#include "muvex/muvex-loopback-stream.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>

#include <sys/resource.h>
#include <sys/socket.h>

// Key under which create_porter attaches a copy of the contact's JID to its porter, so that
// porter_handler_cb can tell from the porter alone whose connection a stanza came in on.
#define C2S_JID_KEY "muvex-meta-porter-c2s-jid"
// Grace period between the release of a contact's last hold, or the creation of a porter nobody
// holds, and the closing of that porter.
#define IDLE_SECONDS 5
#define DEFAULT_HEADER_TIMEOUT 10
/* After a failed accept, the next one waits for a connection of ours to
 * end, or this long. */
#define ACCEPT_RETRY_SECONDS 1

// State kept for one contact, as the value in the porters table. It can exist without a porter: a
// hold creates it before a connection is opened, and it keeps its hold count when the porter is
// lost, so a later porter for the same contact finds the count as it was.
typedef struct {
  MuvexMetaPorter *self;
  // Borrowed: the reference belongs to the key of the porters table. Whoever steals the entry has
  // to release that reference itself.
  MuvexContact *contact;
  MuvexPorter *porter;
  gchar *jid;
  // Number of holds. While it is above zero no idle timer runs; the porter may still go away when
  // the peer closes or the stream fails.
  guint refcount;
  guint timeout_id;
} PorterData;

// One handler registered on the meta porter, replayed on each contact porter it applies to. It
// lives in the handlers table from add_handler until meta_unregister or dispose.
typedef struct {
  MuvexMetaPorter *self;
  // NULL for a handler that takes stanzas from anyone. Otherwise it is compared by pointer with a
  // porter's contact, so both must be the same object.
  MuvexContact *contact;
  // Maps each porter this handler is registered on to the id that porter gave it. The porters are
  // not referenced; a weak reference removes the entry when one is destroyed.
  GHashTable *porters;
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  guint priority;
  MuvexPorterHandlerFunc callback;
  gpointer user_data;
  MuvexStanza *stanza;
} StanzaHandler;

struct _MuvexMetaPorterPrivate {
  gchar *jid;
  /* The contact of the user's own JID while the porter to oneself is
   * attached (and held for it). */
  MuvexContact *self_contact;
  MuvexContactFactory *contact_factory;
  MuvexLLConnectionFactory *connection_factory;
  // Maps a contact to its PorterData. Keys are hashed and compared by pointer and own a reference
  // to the contact.
  GHashTable *porters;
  GHashTable *handlers;
  GSocketListener *listener;
  // Zero until meta_start has bound a port, which is also how accept_next knows that listening has
  // not begun.
  guint16 port;
  guint next_handler_id;
  /* Accepting peers: the accept in progress (cancelled at dispose), the
   * timer of the next try after a failure, whether a failure was logged,
   * the incoming connections still opening their stream (IncomingData,
   * oldest first), and the seconds each of them has for its stream
   * header. */
  GCancellable *accept_cancellable;
  gboolean accepting;
  guint accept_retry_id;
  gboolean accept_failure_logged;
  // Links are embedded in IncomingData, so queueing and unlinking allocate nothing and an entry
  // can be taken out without a search. New ones join at the tail, which keeps the oldest at the
  // head.
  GQueue opening;
  guint header_timeout;
};

static void porter_iface_init (MuvexPorterInterface *iface);

G_DEFINE_TYPE_WITH_CODE (MuvexMetaPorter, muvex_meta_porter, G_TYPE_OBJECT,
    G_ADD_PRIVATE (MuvexMetaPorter) G_IMPLEMENT_INTERFACE (MUVEX_TYPE_PORTER, porter_iface_init))

enum {
  // Starts at 1 because GObject reserves property id 0.
  PROP_FULL_JID = 1,
  PROP_BARE_JID,
  PROP_RESOURCE,
  PROP_CONNECTION,
  PROP_CONTACT_FACTORY,
  PROP_HEADER_TIMEOUT
};

GQuark
muvex_meta_porter_error_quark (void)
{
  return g_quark_from_static_string ("muvex_meta_porter_error");
}

/* ---- per-contact porters ---- */

static void
disconnect_porter (PorterData *data)
{
  g_signal_handlers_disconnect_by_data (data->porter, data);
}

// Drops the porter but leaves the PorterData and its holds in the table. The signals are
// disconnected before the reference goes, as others may keep the porter alive and its signals
// would still carry this data.
static void
forget_porter (PorterData *data)
{
  if (data->porter == NULL)
    return;
  disconnect_porter (data);
  g_clear_object (&data->porter);
}

// Value destructor of the porters table, and the last step of an idle close. A porter still
// present is closed without waiting for the result. The contact is not released here, because its
// reference belongs to the table's key.
static void
porter_data_free (gpointer p)
{
  PorterData *data = static_cast<PorterData *> (p);
  if (data->porter != NULL)
    {
      // Disconnected before closing, so that a "closing" signal cannot reach data that is about to
      // be freed.
      disconnect_porter (data);
      muvex_porter_close_async (data->porter, NULL, NULL, NULL);
      g_object_unref (data->porter);
    }
  if (data->timeout_id != 0)
    g_source_remove (data->timeout_id);
  g_free (data->jid);
  g_slice_free (PorterData, data);
}

// Ends what idle_timeout_cb began. When "closing" was emitted on the way, forget_porter has
// already cleared data->porter and only the memory is left to free here.
static void
porter_closed_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  muvex_porter_close_finish (MUVEX_PORTER (source), res, NULL);
  porter_data_free (p);
}

// Retires a contact that nobody has held for IDLE_SECONDS. The entry leaves the table at once, so
// a hold or connection that comes while the old porter is closing starts with a fresh PorterData.
static gboolean
idle_timeout_cb (gpointer p)
{
  PorterData *data = static_cast<PorterData *> (p);
  MuvexMetaPorterPrivate *priv = data->self->priv;
  // This source is ending by itself. Were the id kept, porter_data_free would try to remove the
  // same source again.
  data->timeout_id = 0;
  // Stolen, not removed: removing would run porter_data_free now, while the data is still needed
  // until the close finishes. Stealing also skips the key's destructor, hence the unref by hand on
  // the next line, after the last use of the contact.
  g_hash_table_steal (priv->porters, data->contact);
  g_object_unref (data->contact);
  if (data->porter != NULL)
    {
      // The "closing" signal may be emitted during the close call and make forget_porter drop the
      // data's reference, so a local one keeps the porter alive across the call.
      MuvexPorter *porter = MUVEX_PORTER (g_object_ref (data->porter));
      muvex_porter_close_async (porter, NULL, porter_closed_cb, data);
      g_object_unref (porter);
    }
  else
    porter_data_free (data);
  return G_SOURCE_REMOVE;
}

// Starts the countdown afresh, replacing one already running, so the full IDLE_SECONDS count from
// the latest call.
static void
start_idle_timer (PorterData *data)
{
  if (data->timeout_id != 0)
    g_source_remove (data->timeout_id);
  data->timeout_id = g_timeout_add_seconds (IDLE_SECONDS, idle_timeout_cb, data);
}

// Returns the contact's entry, creating an empty one without porter or holds when there is none. A
// caller that creates one has to hold it or start the idle timer, since nothing else would take it
// out before dispose.
static PorterData *
ensure_data (MuvexMetaPorter *self, MuvexContact *contact)
{
  PorterData *data = static_cast<PorterData *> (g_hash_table_lookup (self->priv->porters, contact));
  if (data == NULL)
    {
      data = g_slice_new0 (PorterData);
      data->self = self;
      data->contact = contact;
      data->jid = muvex_contact_dup_jid (contact);
      g_hash_table_insert (self->priv->porters, g_object_ref (contact), data);
    }
  return data;
}

// Keeps the contact's porter from being closed as idle; it does not open one. Each call needs its
// own muvex_meta_porter_unhold. Holding before opening matters: create_porter then sees a count
// above zero and starts no timer.
void
muvex_meta_porter_hold (MuvexMetaPorter *self, MuvexContact *contact)
{
  g_return_if_fail (MUVEX_IS_META_PORTER (self));
  PorterData *data = ensure_data (self, contact);
  data->refcount++;
  if (data->timeout_id != 0)
    {
      g_source_remove (data->timeout_id);
      data->timeout_id = 0;
    }
}

// Releases one hold. With two holders the count goes from 2 to 1 and nothing happens; the second
// release takes it to 0 and the porter closes IDLE_SECONDS later unless it is held again. A
// contact without an entry or without holds is left as it is, so the count cannot wrap below zero.
void
muvex_meta_porter_unhold (MuvexMetaPorter *self, MuvexContact *contact)
{
  g_return_if_fail (MUVEX_IS_META_PORTER (self));
  PorterData *data = static_cast<PorterData *> (g_hash_table_lookup (self->priv->porters, contact));
  if (data == NULL || data->refcount == 0)
    return;
  if (--data->refcount == 0)
    start_idle_timer (data);
}

/* Calls a registered handler for a stanza read from one contact's
 * connection.  The sender is that contact; a stanza claiming to come from
 * anyone else is dropped. */
static gboolean
porter_handler_cb (MuvexPorter *porter, MuvexStanza *stanza, gpointer p)
{
  StanzaHandler *handler = static_cast<StanzaHandler *> (p);
  MuvexMetaPorterPrivate *priv = handler->self->priv;
  const gchar *peer = static_cast<const gchar *> (g_object_get_data (G_OBJECT (porter), C2S_JID_KEY));
  const gchar *from = muvex_stanza_get_from (stanza);
  // Without the peer's JID the sender cannot be established; FALSE leaves the stanza to other
  // handlers.
  if (peer == NULL)
    return FALSE;
  // A missing "from" is accepted, because the connection itself tells who sent the stanza. TRUE
  // for a mismatch marks the stanza as handled, which ends its delivery.
  if (from != NULL && muvex_strdiff (from, peer))
    {
      g_debug ("dropping a stanza from %s on %s's connection", from, peer);
      return TRUE;
    }
  MuvexLLContact *contact = muvex_contact_factory_ensure_ll_contact (priv->contact_factory, peer);
  muvex_stanza_set_from_contact (stanza, MUVEX_CONTACT (contact));
  g_object_unref (contact);
  // The callback is given the meta porter and not the contact's own porter, so what it sends in
  // answer goes through the meta porter's routing.
  return handler->callback (MUVEX_PORTER (handler->self), stanza, handler->user_data);
}

// Weak reference callback. The porter is already being destroyed, so its address serves only as
// the key to remove and nothing is unregistered from it.
static void
porter_gone (gpointer p, GObject *dead)
{
  StanzaHandler *handler = static_cast<StanzaHandler *> (p);
  g_hash_table_remove (handler->porters, dead);
}

// Puts the handler on one contact's porter with porter_handler_cb in front of the real callback. A
// porter may be given the same handler just once, since the table has room for one id per porter.
static void
register_porter_handler (StanzaHandler *handler, MuvexPorter *porter)
{
  g_return_if_fail (g_hash_table_lookup (handler->porters, porter) == NULL);
  guint id = muvex_porter_register_handler_from_anyone_by_stanza (porter, handler->type, handler->sub_type,
      handler->priority, porter_handler_cb, handler, handler->stanza);
  g_hash_table_insert (handler->porters, porter, GUINT_TO_POINTER (id));
  // Pairs with the weak unref in stanza_handler_free. Without that unref a porter outliving the
  // handler would call porter_gone with freed memory.
  g_object_weak_ref (G_OBJECT (porter), porter_gone, handler);
}

// Value destructor of the handlers table: withdraws the handler from the porters that are still
// alive before freeing it, so that none of them can call it afterwards.
static void
stanza_handler_free (gpointer p)
{
  StanzaHandler *handler = static_cast<StanzaHandler *> (p);
  GHashTableIter iter;
  gpointer porter, id;
  g_hash_table_iter_init (&iter, handler->porters);
  while (g_hash_table_iter_next (&iter, &porter, &id))
    {
      muvex_porter_unregister_handler (MUVEX_PORTER (porter), GPOINTER_TO_UINT (id));
      g_object_weak_unref (G_OBJECT (porter), porter_gone, handler);
    }
  g_hash_table_unref (handler->porters);
  if (handler->contact != NULL)
    g_object_unref (handler->contact);
  if (handler->stanza != NULL)
    g_object_unref (handler->stanza);
  g_slice_free (StanzaHandler, handler);
}

// Serves both "closing" and "remote-closed". In either case the porter is of no more use for
// sending, and forgetting it makes the next open_porter_if_necessary connect anew.
static void
porter_closing_cb (MuvexPorter *, PorterData *data)
{
  forget_porter (data);
}

// After a stream error the connection is closed by force, without waiting for the result. The
// close comes before forget_porter, which gives up our reference.
static void
porter_remote_error_cb (MuvexPorter *porter, guint, gint, const gchar *, PorterData *data)
{
  muvex_porter_force_close_async (porter, NULL, NULL, NULL);
  forget_porter (data);
}

// Passes the contact porter's "sending" on as the meta porter's own, so a listener needs to
// connect to just one object.
static void
porter_sending_cb (MuvexPorter *, MuvexStanza *stanza, PorterData *data)
{
  g_signal_emit_by_name (data->self, "sending", stanza);
}

// Wraps a connection with an open stream in a porter for the contact; outgoing, incoming and
// loopback connections all end up here. The returned porter is borrowed from the PorterData. The
// caller keeps its own reference to the connection and still has to drop it.
static MuvexPorter *
create_porter (MuvexMetaPorter *self, MuvexXmppConnection *connection, MuvexContact *contact)
{
  MuvexMetaPorterPrivate *priv = self->priv;
  PorterData *data = static_cast<PorterData *> (g_hash_table_lookup (priv->porters, contact));
  if (data != NULL && data->porter != NULL)
    {
      /* Already connected: end the new stream and keep the old one. */
      muvex_xmpp_connection_send_close_async (connection, NULL, NULL, NULL);
      // Happens when both sides connect to each other at about the same time, or when two openings
      // for one contact overlap: the first to get here wins, and later callers are handed its
      // porter.
      return data->porter;
    }
  if (data == NULL)
    data = ensure_data (self, contact);
  data->porter = muvex_c2s_porter_new (connection, priv->jid);
  g_object_set_data_full (G_OBJECT (data->porter), C2S_JID_KEY, g_strdup (data->jid), g_free);
  g_signal_connect (data->porter, "closing", G_CALLBACK (porter_closing_cb), data);
  g_signal_connect (data->porter, "remote-closed", G_CALLBACK (porter_closing_cb), data);
  g_signal_connect (data->porter, "remote-error", G_CALLBACK (porter_remote_error_cb), data);
  g_signal_connect (data->porter, "sending", G_CALLBACK (porter_sending_cb), data);

  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, priv->handlers);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      StanzaHandler *handler = static_cast<StanzaHandler *> (value);
      // Picks up the handlers registered before this porter existed: those for anyone and those
      // for this very contact. Handlers registered later find the porter through the porters
      // table.
      if (handler->contact == NULL || handler->contact == contact)
        register_porter_handler (handler, data->porter);
    }
  // Started only after the handlers are in place, so that the first stanzas read already find
  // them.
  muvex_porter_start (data->porter);
  // A porter nobody holds, such as one from an incoming connection, still gets IDLE_SECONDS before
  // it is closed.
  if (data->refcount == 0)
    start_idle_timer (data);
  return data->porter;
}

/* ---- opening a contact's porter ---- */

typedef struct {
  MuvexMetaPorter *self;
  MuvexContact *contact;
  GTask *task;
  GCancellable *cancellable;
} OpenData;

// Ends an opening with either an error, which the task takes over, or a porter, to which the task
// gets a reference of its own. Frees the OpenData, so the caller must not touch it afterwards.
static void
open_data_complete (OpenData *d, MuvexPorter *porter, GError *error)
{
  if (error != NULL)
    g_task_return_error (d->task, error);
  else
    g_task_return_pointer (d->task, g_object_ref (porter), g_object_unref);
  g_object_unref (d->task);
  g_object_unref (d->contact);
  g_object_unref (d->self);
  if (d->cancellable != NULL)
    g_object_unref (d->cancellable);
  g_slice_free (OpenData, d);
}

// The stream to the contact is open or has failed. The contact may have connected to us in the
// meantime; create_porter then closes this stream and returns the porter already there, and the
// opening succeeds all the same.
static void
outgoing_connected_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  OpenData *d = static_cast<OpenData *> (p);
  GError *error = NULL;
  MuvexXmppConnection *conn = muvex_ll_connector_finish (MUVEX_LL_CONNECTOR (source), res, NULL, &error);
  if (conn == NULL)
    {
      open_data_complete (d, NULL, error);
      return;
    }
  MuvexPorter *porter = create_porter (d->self, conn, d->contact);
  g_object_unref (conn);
  open_data_complete (d, porter, NULL);
}

// The socket to the contact is connected; the connector now opens the XMPP stream on it, from our
// JID to the contact's.
static void
made_connection_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  OpenData *d = static_cast<OpenData *> (p);
  GError *error = NULL;
  MuvexXmppConnection *conn = muvex_ll_connection_factory_make_connection_finish (
      MUVEX_LL_CONNECTION_FACTORY (source), res, &error);
  if (conn == NULL)
    {
      open_data_complete (d, NULL, error);
      return;
    }
  gchar *remote = muvex_contact_dup_jid (d->contact);
  /* The connector takes over our reference to the connection. */
  muvex_ll_connector_outgoing_async (
      conn, d->self->priv->jid, remote, d->cancellable, outgoing_connected_cb, d);
  g_free (remote);
}

/* Finds or makes the porter for @contact; @callback gets the task whose
 * pointer is the porter (a reference). */
static void
open_porter_if_necessary (MuvexMetaPorter *self, MuvexContact *contact, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer data)
{
  OpenData *d = g_slice_new0 (OpenData);
  d->self = MUVEX_META_PORTER (g_object_ref (self));
  d->contact = MUVEX_CONTACT (g_object_ref (contact));
  d->task = g_task_new (self, cancellable, callback, data);
  if (cancellable != NULL)
    d->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
  PorterData *pd = static_cast<PorterData *> (g_hash_table_lookup (self->priv->porters, contact));
  if (pd != NULL && pd->porter != NULL)
    {
      // An existing porter completes the task right here. GTask still delays the callback to a
      // later main loop iteration, so callers never see it run inside their own call.
      open_data_complete (d, pd->porter, NULL);
      return;
    }
  muvex_ll_connection_factory_make_connection_async (
      self->priv->connection_factory, MUVEX_LL_CONTACT (contact), cancellable, made_connection_cb, d);
}

static MuvexPorter *
open_porter_finish (GAsyncResult *res, GError **error)
{
  return static_cast<MuvexPorter *> (g_task_propagate_pointer (G_TASK (res), error));
}

/* ---- listening and incoming connections ---- */

static GInetSocketAddress *
plain_address (GSocketAddress *addr)
{
  GInetSocketAddress *inet = G_INET_SOCKET_ADDRESS (addr);
  GInetAddress *a = g_inet_socket_address_get_address (inet);
  if (g_inet_address_get_family (a) == G_SOCKET_FAMILY_IPV6)
    {
      const guint8 *bytes = g_inet_address_to_bytes (a);
      static const guint8 prefix[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff };
      // Ten zero bytes and two of 0xff mark a mapped address; the last four of its sixteen bytes,
      // from offset 12, are the IPv4 address.
      if (memcmp (bytes, prefix, sizeof prefix) == 0)
        {
          GInetAddress *v4 = g_inet_address_new_from_bytes (bytes + 12, G_SOCKET_FAMILY_IPV4);
          GInetSocketAddress *out
              = G_INET_SOCKET_ADDRESS (g_inet_socket_address_new (v4, g_inet_socket_address_get_port (inet)));
          g_object_unref (v4);
          return out;
        }
    }
  return G_INET_SOCKET_ADDRESS (g_object_ref (inet));
}

// One accepted connection from new_connection until incoming_opened_cb, which alone frees it,
// whether the opening succeeded, failed or was dropped. It holds a reference to the meta porter,
// so that cannot be finalized in between.
typedef struct {
  MuvexMetaPorter *self;
  GSocketConnection *socket;
  /* The stream the connector opens, which tells whether the peer's header
   * came. */
  MuvexXmppConnection *connection;
  /* Cancels the opening when the connection is dropped. */
  GCancellable *cancellable;
  guint timeout_id;
  /* In the porter's queue of opening connections until it is dropped or
   * its opening ends. */
  GList link;
  // Set when drop_opening has already unlinked the entry, so incoming_opened_cb must neither
  // unlink it again nor use a connection that finished at the last moment.
  gboolean dropped;
} IncomingData;

static void accept_next (MuvexMetaPorter *self);

/* A connection that is opening its stream holds a descriptor until the
 * peer's header came or its time ran out: at most half the process's
 * descriptors go to them, so that the contacts' connections and the rest
 * of the program keep theirs.  Past that, a new peer takes the place of
 * the oldest one that has sent no header yet. */
static guint
opening_limit (void)
{
  struct rlimit files;
  if (getrlimit (RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY
      || files.rlim_cur / 2 > G_MAXUINT)
    return G_MAXUINT;
  return MAX (1, (guint) (files.rlim_cur / 2));
}

/* Accepts again at once, also when waiting after a failure. */
static void
resume_accepting (MuvexMetaPorter *self)
{
  MuvexMetaPorterPrivate *priv = self->priv;
  if (priv->accept_retry_id != 0)
    {
      g_source_remove (priv->accept_retry_id);
      // Cleared before accept_next, which refuses to accept while a retry is pending.
      priv->accept_retry_id = 0;
    }
  accept_next (self);
}

/* Closes a connection that is still opening its stream, freeing its
 * descriptor now; its connector then fails, which ends its opening. */
static void
drop_opening (IncomingData *d)
{
  g_queue_unlink (&d->self->priv->opening, &d->link);
  d->dropped = TRUE;
  if (d->timeout_id != 0)
    {
      g_source_remove (d->timeout_id);
      d->timeout_id = 0;
    }
  g_cancellable_cancel (d->cancellable);
  g_io_stream_close (G_IO_STREAM (d->socket), NULL, NULL);
}

/* The oldest opening connection whose peer is silent, or NULL: it has not
 * sent its stream header, and nothing it sent waits to be read (a peer
 * whose header came in just now is not taken for silent before it is
 * read). */
static IncomingData *
oldest_silent (MuvexMetaPorterPrivate *priv)
{
  for (GList *l = priv->opening.head; l != NULL; l = l->next)
    {
      IncomingData *d = static_cast<IncomingData *> (l->data);
      // The check of the socket does not block. It also reports errors and hang-ups without being
      // asked, so a peer that has gone away is not counted as silent either; its connector gets to
      // see that by reading.
      if (!_muvex_xmpp_connection_get_input_open (d->connection)
          && g_socket_condition_check (g_socket_connection_get_socket (d->socket), G_IO_IN) == 0)
        return d;
    }
  return NULL;
}

/* Makes room for one more opening connection by closing the oldest silent
 * one; FALSE when every opening connection has had its header. */
static gboolean
drop_oldest_silent (MuvexMetaPorter *self)
{
  IncomingData *d = oldest_silent (self->priv);
  if (d == NULL)
    return FALSE;
  g_debug ("closing the oldest incoming connection that sent no stream header, for a new one");
  drop_opening (d);
  return TRUE;
}

// The peer's time is up. The entry outlives drop_opening, and with it the reference that keeps the
// meta porter valid for resume_accepting.
static gboolean
header_late_cb (gpointer p)
{
  IncomingData *d = static_cast<IncomingData *> (p);
  MuvexMetaPorter *self = d->self;
  d->timeout_id = 0;
  g_debug ("closing an incoming connection that sent no stream header");
  drop_opening (d);
  resume_accepting (self);
  return G_SOURCE_REMOVE;
}

// Ends an incoming opening: works out which contact the peer is, gives it a porter or turns it
// away, then frees the IncomingData and lets the next peer in.
static void
incoming_opened_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  IncomingData *d = static_cast<IncomingData *> (p);
  MuvexMetaPorter *self = d->self;
  MuvexMetaPorterPrivate *priv = self->priv;
  gchar *from = NULL;
  MuvexXmppConnection *conn = muvex_ll_connector_finish (MUVEX_LL_CONNECTOR (source), res, &from, NULL);
  // The opening may have succeeded just before the drop; its socket is closed by now, so the
  // result is thrown away.
  if (d->dropped)
    g_clear_object (&conn);
  GSocketAddress *remote = conn != NULL ? g_socket_connection_get_remote_address (d->socket, NULL) : NULL;
  MuvexLLContact *contact = NULL;
  if (remote != NULL)
    {
      GInetSocketAddress *addr = plain_address (remote);
      GInetAddress *ip = g_inet_socket_address_get_address (addr);
      if (from != NULL && *from != '\0')
        {
          /* A claimed address counts only from one of that contact's
           * advertised addresses. */
          contact = muvex_contact_factory_lookup_ll_contact (priv->contact_factory, from);
          // The lookup's result is borrowed, so a reference is taken to match the other branch. A
          // JID the factory does not know is refused like one from a wrong address.
          if (contact != NULL && muvex_ll_contact_has_address (contact, ip))
            g_object_ref (contact);
          else
            {
              g_debug ("refusing %s: not from its advertised addresses", from);
              contact = NULL;
            }
        }
      else
        {
          // The peer named no sender, so its address has to identify it. The first contact in the
          // factory's list that advertises the address is taken, also when several share it.
          GList *all = muvex_contact_factory_get_ll_contacts (priv->contact_factory);
          for (GList *l = all; l != NULL && contact == NULL; l = l->next)
            if (muvex_ll_contact_has_address (MUVEX_LL_CONTACT (l->data), ip))
              contact = MUVEX_LL_CONTACT (g_object_ref (l->data));
          g_list_free (all);
        }
      g_object_unref (addr);
      g_object_unref (remote);
    }
  if (contact != NULL)
    {
      // From here the PorterData keeps the porter. If the contact already had one, create_porter
      // closes this new stream instead.
      create_porter (self, conn, MUVEX_CONTACT (contact));
      g_object_unref (contact);
    }
  else if (conn != NULL)
    muvex_xmpp_connection_send_close_async (conn, NULL, NULL, NULL);
  // Without a connection object to close the stream through, the socket is closed directly to give
  // back its descriptor.
  if (conn != NULL)
    g_object_unref (conn);
  else
    g_io_stream_close (G_IO_STREAM (d->socket), NULL, NULL);
  g_free (from);
  // drop_opening has already unlinked a dropped entry.
  if (!d->dropped)
    g_queue_unlink (&priv->opening, &d->link);
  if (d->timeout_id != 0)
    g_source_remove (d->timeout_id);
  g_object_unref (d->cancellable);
  g_object_unref (d->connection);
  g_object_unref (d->socket);
  // Comes after the unlink, so that the place just freed counts, and before the unref of the meta
  // porter, which may be the last one.
  resume_accepting (self);
  g_object_unref (d->self);
  g_slice_free (IncomingData, d);
}

// Queues an accepted socket and starts opening its stream as the receiving side. The time for the
// stream header counts from here, with the timeout then in force; a later change of the property
// affects only later connections.
static void
new_connection (MuvexMetaPorter *self, GSocketConnection *socket)
{
  MuvexMetaPorterPrivate *priv = self->priv;
  IncomingData *d = g_slice_new0 (IncomingData);
  d->self = MUVEX_META_PORTER (g_object_ref (self));
  d->socket = G_SOCKET_CONNECTION (g_object_ref (socket));
  d->connection = muvex_xmpp_connection_new (G_IO_STREAM (socket));
  d->cancellable = g_cancellable_new ();
  d->timeout_id = g_timeout_add_seconds (priv->header_timeout, header_late_cb, d);
  d->link.data = d;
  // Room is made before the new entry is queued, so it cannot be chosen itself. With a limit of
  // 512 and 512 waiting, one is dropped and the new one brings the count back to 512. If none is
  // silent the new one is queued all the same, and accept_next then pauses.
  if (priv->opening.length >= opening_limit ())
    drop_oldest_silent (self);
  g_queue_push_tail_link (&priv->opening, &d->link);
  /* An incoming connector on that stream, which takes over a reference to
   * it. */
  g_async_initable_new_async (MUVEX_TYPE_LL_CONNECTOR, G_PRIORITY_DEFAULT, d->cancellable, incoming_opened_cb,
      d, "connection", g_object_ref (d->connection), "incoming", TRUE, NULL);
}

static gboolean
accept_retry_cb (gpointer p)
{
  MuvexMetaPorter *self = MUVEX_META_PORTER (p);
  self->priv->accept_retry_id = 0;
  accept_next (self);
  return G_SOURCE_REMOVE;
}

/* The callback of an accept; the meta porter is gone when it was
 * cancelled. */
static void
accepted_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  GError *error = NULL;
  GSocketConnection *socket = g_socket_listener_accept_finish (G_SOCKET_LISTENER (source), res, NULL, &error);
  // Checked before the user data is touched: no reference was taken for the accept, so after a
  // cancel at dispose the pointer may be stale.
  if (socket == NULL && g_error_matches (error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
    {
      g_error_free (error);
      return;
    }
  MuvexMetaPorter *self = MUVEX_META_PORTER (p);
  MuvexMetaPorterPrivate *priv = self->priv;
  priv->accepting = FALSE;
  if (socket == NULL)
    {
      /* Out of descriptors, most likely: the peer stays queued.  A silent
       * connection gives up its descriptor for it; without one, trying
       * again at once would fail again at once. */
      if (!priv->accept_failure_logged)
        g_warning ("%s; waiting before accepting again", error->message);
      else
        g_debug ("%s", error->message);
      priv->accept_failure_logged = TRUE;
      // Dropping a connection helps only when descriptors ran out, so other errors leave the
      // opening connections alone and wait for the timer.
      gboolean room
          = g_error_matches (error, G_IO_ERROR, G_IO_ERROR_TOO_MANY_OPEN_FILES) && drop_oldest_silent (self);
      g_error_free (error);
      if (room)
        accept_next (self);
      else
        priv->accept_retry_id = g_timeout_add_seconds (ACCEPT_RETRY_SECONDS, accept_retry_cb, self);
      return;
    }
  new_connection (self, socket);
  g_object_unref (socket);
  accept_next (self);
}

/* Accepts the next peer unless an accept is under way, one failed a moment
 * ago, or too many connections are still opening and all of them have had
 * their header (each one that ends accepts again). */
static void
accept_next (MuvexMetaPorter *self)
{
  MuvexMetaPorterPrivate *priv = self->priv;
  // A NULL listener means disposed and port 0 means not started. Since the function returns
  // quietly in these cases, callers can simply call it after each change that might allow another
  // accept.
  if (priv->listener == NULL || priv->port == 0 || priv->accepting || priv->accept_retry_id != 0
      || (priv->opening.length >= opening_limit () && oldest_silent (priv) == NULL))
    return;
  priv->accepting = TRUE;
  // Takes no reference to the meta porter: a pending accept would otherwise keep it alive for
  // good. Dispose cancels the accept instead.
  g_socket_listener_accept_async (priv->listener, priv->accept_cancellable, accepted_cb, self);
}

// Returns 0 until meta_start has succeeded in binding a port.
guint16
muvex_meta_porter_get_port (MuvexMetaPorter *self)
{
  g_return_val_if_fail (MUVEX_IS_META_PORTER (self), 0);
  return self->priv->port;
}

// Binds a port and begins to accept. Once a port is bound, further calls do nothing; after a
// failure the port is still 0 and a later call tries again.
static void
meta_start (MuvexPorter *porter)
{
  MuvexMetaPorterPrivate *priv = MUVEX_META_PORTER (porter)->priv;
  if (priv->port != 0)
    return;
  const guint16 ports[] = { 5298, 5299 };
  for (guint16 port : ports)
    {
      GError *error = NULL;
      if (g_socket_listener_add_inet_port (priv->listener, port, NULL, &error))
        {
          priv->port = port;
          break;
        }
      // Only a port in use leads on to the next candidate. If 5298 is taken 5299 is tried, and if
      // both are taken the system picks a free one; another error ends the start without a port.
      gboolean busy = g_error_matches (error, G_IO_ERROR, G_IO_ERROR_ADDRESS_IN_USE);
      g_error_free (error);
      if (!busy)
        return;
    }
  if (priv->port == 0)
    {
      priv->port = g_socket_listener_add_any_inet_port (priv->listener, NULL, NULL);
      if (priv->port == 0)
        return;
    }
  accept_next (MUVEX_META_PORTER (porter));
}

/* ---- the porter to oneself ---- */

/* A porter to oneself being set up, for the JID it was started for. */
typedef struct {
  MuvexMetaPorter *self;
  gchar *jid;
} SelfOpen;

// Run once on each path that ends the setup. Its reference to the meta porter may be the last.
static void
self_open_free (SelfOpen *open)
{
  g_object_unref (open->self);
  g_free (open->jid);
  g_slice_free (SelfOpen, open);
}

// The stream header sent to ourselves has come back, so the stream is open and can be made into a
// porter.
static void
self_open_read_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  SelfOpen *open = static_cast<SelfOpen *> (p);
  MuvexMetaPorter *self = open->self;
  MuvexXmppConnection *conn = MUVEX_XMPP_CONNECTION (source);
  /* A JID renamed meanwhile has a porter of its own on the way. */
  if (muvex_xmpp_connection_recv_open_finish (conn, res, NULL, NULL, NULL, NULL, NULL, NULL)
      && self->priv->contact_factory != NULL && self->priv->self_contact == NULL
      && g_strcmp0 (open->jid, self->priv->jid) == 0)
    {
      MuvexLLContact *me
          = muvex_contact_factory_ensure_ll_contact (self->priv->contact_factory, self->priv->jid);
      create_porter (self, conn, MUVEX_CONTACT (me));
      // create_porter has just started the idle timer, as nobody held the contact; this hold stops
      // it, so the porter to oneself stays open until a rename.
      muvex_meta_porter_hold (self, MUVEX_CONTACT (me));
      // Takes over the reference from the factory call, so there is no unref here.
      self->priv->self_contact = MUVEX_CONTACT (me);
    }
  g_object_unref (conn);
  self_open_free (open);
}

// The open must be sent before it can be received, since the loopback stream hands back what was
// written to it. The connection and the SelfOpen pass on to the next callback, or are freed here
// on failure.
static void
self_open_sent_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  MuvexXmppConnection *conn = MUVEX_XMPP_CONNECTION (source);
  if (!muvex_xmpp_connection_send_open_finish (conn, res, NULL))
    {
      g_object_unref (conn);
      self_open_free (static_cast<SelfOpen *> (p));
      return;
    }
  muvex_xmpp_connection_recv_open_async (conn, NULL, self_open_read_cb, p);
}

// Starts a stream whose two ends are both ours, so that stanzas to our own JID take the same path
// as those to contacts. The porter appears later, in self_open_read_cb.
static void
create_loopback_porter (MuvexMetaPorter *self)
{
  GIOStream *stream = muvex_loopback_stream_new ();
  MuvexXmppConnection *conn = muvex_xmpp_connection_new (stream);
  g_object_unref (stream);
  SelfOpen *open = g_slice_new (SelfOpen);
  open->self = MUVEX_META_PORTER (g_object_ref (self));
  // Copied so that the last step can tell whether the JID changed while the stream was opening.
  open->jid = g_strdup (self->priv->jid);
  muvex_xmpp_connection_send_open_async (conn, NULL, NULL, NULL, NULL, NULL, NULL, self_open_sent_cb, open);
}

// Replaces the JID, and with it the porter to oneself. The same JID again changes nothing, and
// NULL leaves no porter to oneself. Porters to other contacts stay open; the new JID is used for
// those created from now on.
void
_muvex_meta_porter_rename (MuvexMetaPorter *self, const gchar *jid)
{
  g_return_if_fail (MUVEX_IS_META_PORTER (self));
  MuvexMetaPorterPrivate *priv = self->priv;
  if (g_strcmp0 (priv->jid, jid) == 0)
    return;
  g_free (priv->jid);
  priv->jid = g_strdup (jid);
  /* The old JID's porter closes once nobody else holds it. */
  if (priv->self_contact != NULL)
    {
      MuvexContact *old = priv->self_contact;
      // Cleared first: self_open_read_cb attaches the new porter only while self_contact is NULL.
      priv->self_contact = NULL;
      muvex_meta_porter_unhold (self, old);
      g_object_unref (old);
    }
  if (priv->jid != NULL)
    create_loopback_porter (self);
}

// Gives a JID to a meta porter created without one. It works only while there is none.
void
muvex_meta_porter_set_jid (MuvexMetaPorter *self, const gchar *jid)
{
  g_return_if_fail (MUVEX_IS_META_PORTER (self));
  g_return_if_fail (self->priv->jid == NULL);
  _muvex_meta_porter_rename (self, jid);
}

/* ---- object ---- */

static void
muvex_meta_porter_init (MuvexMetaPorter *self)
{
  self->priv = static_cast<MuvexMetaPorterPrivate *> (muvex_meta_porter_get_instance_private (self));
  self->priv->header_timeout = DEFAULT_HEADER_TIMEOUT;
}

static void
meta_constructed (GObject *object)
{
  MuvexMetaPorter *self = MUVEX_META_PORTER (object);
  MuvexMetaPorterPrivate *priv = self->priv;
  G_OBJECT_CLASS (muvex_meta_porter_parent_class)->constructed (object);
  priv->listener = g_socket_listener_new ();
  /* Peers that arrive together wait to be accepted instead of having their
     connections retried. */
  g_socket_listener_set_backlog (priv->listener, SOMAXCONN);
  priv->accept_cancellable = g_cancellable_new ();
  // Handler ids start at 1, so the 0 that meta_register_from returns for a contact it cannot use
  // never names a real handler.
  priv->next_handler_id = 1;
  priv->connection_factory = muvex_ll_connection_factory_new ();
  // Destroying or removing an entry closes its porter and releases the contact. idle_timeout_cb
  // steals entries to avoid just that.
  priv->porters = g_hash_table_new_full (NULL, NULL, g_object_unref, porter_data_free);
  priv->handlers = g_hash_table_new_full (NULL, NULL, NULL, stanza_handler_free);
  if (priv->jid != NULL)
    create_loopback_porter (self);
}

static void
meta_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexMetaPorterPrivate *priv = MUVEX_META_PORTER (object)->priv;
  switch (id)
    {
    // Full and bare JID are the same string, as the JIDs here carry no resource.
    case PROP_FULL_JID:
    case PROP_BARE_JID:
      g_value_set_string (value, priv->jid);
      break;
    case PROP_RESOURCE:
      g_value_set_string (value, NULL);
      break;
    case PROP_CONNECTION:
      // There is one connection per contact, so no single one can be given for this property.
      g_value_set_object (value, NULL);
      break;
    case PROP_CONTACT_FACTORY:
      g_value_set_object (value, priv->contact_factory);
      break;
    case PROP_HEADER_TIMEOUT:
      g_value_set_uint (value, priv->header_timeout);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
meta_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexMetaPorterPrivate *priv = MUVEX_META_PORTER (object)->priv;
  switch (id)
    {
    // Only stores the string. The porter to oneself is set up by meta_constructed or
    // _muvex_meta_porter_rename.
    case PROP_FULL_JID:
      g_free (priv->jid);
      priv->jid = g_value_dup_string (value);
      break;
    case PROP_CONNECTION:
      break;
    case PROP_CONTACT_FACTORY:
      // The reference taken here is released in dispose. The property can be set only at
      // construction, so there is no earlier factory to release.
      priv->contact_factory = MUVEX_CONTACT_FACTORY (g_value_dup_object (value));
      break;
    case PROP_HEADER_TIMEOUT:
      priv->header_timeout = g_value_get_uint (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// May run more than once, so each member is cleared as it is released. Incoming and loopback
// openings hold references to the meta porter, so none is in progress when its last reference
// goes.
static void
meta_dispose (GObject *object)
{
  MuvexMetaPorterPrivate *priv = MUVEX_META_PORTER (object)->priv;
  g_clear_object (&priv->self_contact);
  g_clear_object (&priv->contact_factory);
  g_clear_object (&priv->connection_factory);
  if (priv->listener != NULL)
    {
      // The pending accept ends as cancelled, which tells accepted_cb not to touch this object.
      g_cancellable_cancel (priv->accept_cancellable);
      g_socket_listener_close (priv->listener);
      g_clear_object (&priv->listener);
    }
  g_clear_object (&priv->accept_cancellable);
  if (priv->accept_retry_id != 0)
    {
      g_source_remove (priv->accept_retry_id);
      priv->accept_retry_id = 0;
    }
  // Before the porters, so that each handler is withdrawn from porters that still exist. Freeing
  // the porters table afterwards closes what is left and removes the idle timers.
  g_clear_pointer (&priv->handlers, g_hash_table_unref);
  g_clear_pointer (&priv->porters, g_hash_table_unref);
  G_OBJECT_CLASS (muvex_meta_porter_parent_class)->dispose (object);
}

static void
meta_finalize (GObject *object)
{
  // Kept until finalize, as self_open_read_cb and the getters may still read the JID after
  // dispose.
  g_free (MUVEX_META_PORTER (object)->priv->jid);
  G_OBJECT_CLASS (muvex_meta_porter_parent_class)->finalize (object);
}

static void
muvex_meta_porter_class_init (MuvexMetaPorterClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->constructed = meta_constructed;
  oc->get_property = meta_get_property;
  oc->set_property = meta_set_property;
  oc->dispose = meta_dispose;
  oc->finalize = meta_finalize;
  g_object_class_override_property (oc, PROP_FULL_JID, "full-jid");
  g_object_class_override_property (oc, PROP_BARE_JID, "bare-jid");
  g_object_class_override_property (oc, PROP_RESOURCE, "resource");
  g_object_class_override_property (oc, PROP_CONNECTION, "connection");
  g_object_class_install_property (oc, PROP_CONTACT_FACTORY,
      g_param_spec_object ("contact-factory", "Contact factory", "MuvexContactFactory object in use",
          MUVEX_TYPE_CONTACT_FACTORY,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (oc, PROP_HEADER_TIMEOUT,
      g_param_spec_uint ("header-timeout", "Header timeout",
          "Seconds a peer that connected has to send its stream header before its connection is closed", 1,
          G_MAXUINT, DEFAULT_HEADER_TIMEOUT, GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
}

MuvexPorter *
muvex_meta_porter_new (const gchar *jid, MuvexContactFactory *contact_factory)
{
  g_return_val_if_fail (MUVEX_IS_CONTACT_FACTORY (contact_factory), NULL);
  return MUVEX_PORTER (
      g_object_new (MUVEX_TYPE_META_PORTER, "full-jid", jid, "contact-factory", contact_factory, NULL));
}

/* ---- interface slots ---- */

static const gchar *
meta_get_jid (MuvexPorter *porter)
{
  g_return_val_if_fail (MUVEX_IS_META_PORTER (porter), NULL);
  return MUVEX_META_PORTER (porter)->priv->jid;
}

static const gchar *
meta_get_resource (MuvexPorter *)
{
  return NULL;
}

// Last step of a send: hands the contact porter's result to the caller's task and drops the
// reference that travelled through the callbacks.
static void
send_done_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  GTask *task = G_TASK (p);
  GError *error = NULL;
  if (muvex_porter_send_finish (MUVEX_PORTER (source), res, &error))
    g_task_return_boolean (task, TRUE);
  else
    g_task_return_error (task, error);
  g_object_unref (task);
}

// Second step of a send, with the contact's porter at hand or an error from opening it. The stanza
// waited as the task's data.
static void
send_opened_cb (GObject *, GAsyncResult *res, gpointer p)
{
  GTask *task = G_TASK (p);
  GError *error = NULL;
  MuvexPorter *porter = open_porter_finish (res, &error);
  if (porter == NULL)
    {
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  // The task, passed as user data, keeps the stanza alive during the send.
  muvex_porter_send_async (
      porter, MUVEX_STANZA (g_task_get_task_data (task)), g_task_get_cancellable (task), send_done_cb, task);
  g_object_unref (porter);
}

/* The recipient of @stanza, made the sender's address when missing. */
static MuvexContact *
prepare_stanza (MuvexMetaPorter *self, MuvexStanza *stanza)
{
  MuvexContact *to = muvex_stanza_get_to_contact (stanza);
  g_return_val_if_fail (MUVEX_IS_LL_CONTACT (to), NULL);
  MuvexNode *top = muvex_stanza_get_top_node (stanza);
  if (muvex_node_get_attribute (top, "from") == NULL && self->priv->jid)
    muvex_node_set_attribute (top, "from", self->priv->jid);
  return to;
}

// Finds or opens the recipient's porter, then sends through it. It takes no hold, so a porter
// opened just for this closes after IDLE_SECONDS unless somebody holds the contact.
static void
meta_send_async (MuvexPorter *porter, MuvexStanza *stanza, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  MuvexMetaPorter *self = MUVEX_META_PORTER (porter);
  MuvexContact *to = prepare_stanza (self, stanza);
  if (to == NULL)
    return;
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_task_data (task, g_object_ref (stanza), g_object_unref);
  open_porter_if_necessary (self, to, cancellable, send_opened_cb, task);
}

static gboolean
meta_send_finish (MuvexPorter *porter, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, porter), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

// Task data of an IQ request. The contact is kept to release its hold at the end and to mark the
// reply's sender.
typedef struct {
  MuvexStanza *stanza;
  MuvexContact *contact;
} IqData;

static void
iq_data_free (gpointer p)
{
  IqData *d = static_cast<IqData *> (p);
  g_object_unref (d->stanza);
  g_object_unref (d->contact);
  g_slice_free (IqData, d);
}

static void
iq_done_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  GTask *task = G_TASK (p);
  IqData *d = static_cast<IqData *> (g_task_get_task_data (task));
  MuvexMetaPorter *self = MUVEX_META_PORTER (g_task_get_source_object (task));
  GError *error = NULL;
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, &error);
  // The reply came over the contact's own connection, so it is given the contact asked as its
  // sender, as porter_handler_cb does for other stanzas.
  if (reply != NULL)
    {
      muvex_stanza_set_from_contact (reply, d->contact);
      g_task_return_pointer (task, reply, g_object_unref);
    }
  else
    g_task_return_error (task, error);
  // Releases the hold from meta_send_iq_async. This must precede the unref of the task, whose data
  // owns the contact.
  muvex_meta_porter_unhold (self, d->contact);
  g_object_unref (task);
}

// A failed opening ends the request here, so the hold is released on this path too.
static void
iq_opened_cb (GObject *, GAsyncResult *res, gpointer p)
{
  GTask *task = G_TASK (p);
  IqData *d = static_cast<IqData *> (g_task_get_task_data (task));
  GError *error = NULL;
  MuvexPorter *porter = open_porter_finish (res, &error);
  if (porter == NULL)
    {
      muvex_meta_porter_unhold (MUVEX_META_PORTER (g_task_get_source_object (task)), d->contact);
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  muvex_porter_send_iq_async (porter, d->stanza, g_task_get_cancellable (task), iq_done_cb, task);
  g_object_unref (porter);
}

// Like meta_send_async, but the contact is held until the reply or an error arrives, since the
// reply comes back on the same porter. For a lone request the count goes from 0 to 1 here and back
// to 0 in iq_done_cb, which starts the idle timer.
static void
meta_send_iq_async (MuvexPorter *porter, MuvexStanza *stanza, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  MuvexMetaPorter *self = MUVEX_META_PORTER (porter);
  MuvexContact *to = prepare_stanza (self, stanza);
  if (to == NULL)
    return;
  muvex_meta_porter_hold (self, to);
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  IqData *d = g_slice_new0 (IqData);
  d->stanza = MUVEX_STANZA (g_object_ref (stanza));
  d->contact = MUVEX_CONTACT (g_object_ref (to));
  g_task_set_task_data (task, d, iq_data_free);
  open_porter_if_necessary (self, to, cancellable, iq_opened_cb, task);
}

static MuvexStanza *
meta_send_iq_finish (MuvexPorter *porter, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, porter), NULL);
  return static_cast<MuvexStanza *> (g_task_propagate_pointer (G_TASK (result), error));
}

// On success the hold taken in muvex_meta_porter_open_async stays and belongs to the caller; on
// failure it is released here.
static void
meta_open_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  GTask *task = G_TASK (p);
  GError *error = NULL;
  MuvexPorter *porter = open_porter_finish (res, &error);
  if (porter == NULL)
    {
      muvex_meta_porter_unhold (MUVEX_META_PORTER (source), MUVEX_CONTACT (g_task_get_task_data (task)));
      g_task_return_error (task, error);
    }
  else
    {
      // Only the task's reference is dropped; the PorterData still has its own.
      g_object_unref (porter);
      g_task_return_boolean (task, TRUE);
    }
  g_object_unref (task);
}

// Opens the contact's porter and keeps it open. After success the caller must release it with
// muvex_meta_porter_unhold; after an error there is nothing to release.
void
muvex_meta_porter_open_async (MuvexMetaPorter *self, MuvexLLContact *contact, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_META_PORTER (self));
  g_return_if_fail (callback != NULL);
  g_return_if_fail (MUVEX_IS_LL_CONTACT (contact));
  muvex_meta_porter_hold (self, MUVEX_CONTACT (contact));
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_task_data (task, g_object_ref (contact), g_object_unref);
  open_porter_if_necessary (self, MUVEX_CONTACT (contact), cancellable, meta_open_cb, task);
}

gboolean
muvex_meta_porter_open_finish (MuvexMetaPorter *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

// The result is borrowed and lasts no longer than the contact's porter, so the contact should be
// held while it is used. NULL when no porter is open or its stream is not a socket connection.
GSocketConnection *
muvex_meta_porter_borrow_connection (MuvexMetaPorter *self, MuvexLLContact *contact)
{
  g_return_val_if_fail (MUVEX_IS_META_PORTER (self), NULL);
  PorterData *d = static_cast<PorterData *> (g_hash_table_lookup (self->priv->porters, contact));
  if (d == NULL || d->porter == NULL)
    return NULL;
  MuvexXmppConnection *conn = NULL;
  GIOStream *stream = NULL;
  g_object_get (d->porter, "connection", &conn, NULL);
  if (conn == NULL)
    return NULL;
  g_object_get (conn, "base-stream", &stream, NULL);
  g_object_unref (conn);
  if (stream == NULL)
    return NULL;
  /* Owned by the connection, which the porter keeps. */
  g_object_unref (stream);
  return G_IS_SOCKET_CONNECTION (stream) ? G_SOCKET_CONNECTION (stream) : NULL;
}

// The handlers table takes ownership. The id is the meta porter's own and unrelated to the ids the
// contact porters return.
static guint
add_handler (MuvexMetaPorter *self, StanzaHandler *handler)
{
  guint id = self->priv->next_handler_id++;
  g_hash_table_insert (self->priv->handlers, GUINT_TO_POINTER (id), handler);
  return id;
}

static StanzaHandler *
stanza_handler_new (MuvexMetaPorter *self, MuvexContact *contact, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc callback, gpointer user_data,
    MuvexStanza *stanza)
{
  StanzaHandler *h = g_slice_new0 (StanzaHandler);
  h->self = self;
  h->contact = contact != NULL ? MUVEX_CONTACT (g_object_ref (contact)) : NULL;
  h->porters = g_hash_table_new (NULL, NULL);
  h->type = type;
  h->sub_type = sub_type;
  h->priority = priority;
  h->callback = callback;
  h->user_data = user_data;
  h->stanza = stanza != NULL ? MUVEX_STANZA (g_object_ref (stanza)) : NULL;
  return h;
}

// Registers on the porters open now; create_porter adds the handler to those opened later. The two
// together cover each porter exactly once, which register_porter_handler insists on.
static guint
meta_register_from_anyone (MuvexPorter *porter, MuvexStanzaType type, MuvexStanzaSubType sub_type,
    guint priority, MuvexPorterHandlerFunc callback, gpointer user_data, MuvexStanza *stanza)
{
  MuvexMetaPorter *self = MUVEX_META_PORTER (porter);
  StanzaHandler *h = stanza_handler_new (self, NULL, type, sub_type, priority, callback, user_data, stanza);
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, self->priv->porters);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      PorterData *d = static_cast<PorterData *> (value);
      if (d->porter != NULL)
        register_porter_handler (h, d->porter);
    }
  return add_handler (self, h);
}

// The JID must belong to a contact the factory already knows, or 0 is returned. The handler keeps
// a reference to the contact and waits for a porter if none is open.
static guint
meta_register_from (MuvexPorter *porter, MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *jid,
    guint priority, MuvexPorterHandlerFunc callback, gpointer user_data, MuvexStanza *stanza)
{
  MuvexMetaPorter *self = MUVEX_META_PORTER (porter);
  g_return_val_if_fail (jid != NULL, 0);
  MuvexLLContact *from = muvex_contact_factory_lookup_ll_contact (self->priv->contact_factory, jid);
  g_return_val_if_fail (MUVEX_IS_LL_CONTACT (from), 0);
  StanzaHandler *h = stanza_handler_new (
      self, MUVEX_CONTACT (from), type, sub_type, priority, callback, user_data, stanza);
  PorterData *d = static_cast<PorterData *> (g_hash_table_lookup (self->priv->porters, from));
  if (d != NULL && d->porter != NULL)
    register_porter_handler (h, d->porter);
  return add_handler (self, h);
}

// Removing the entry runs stanza_handler_free, which takes the handler off the contact porters. An
// unknown id has no effect.
static void
meta_unregister (MuvexPorter *porter, guint id)
{
  g_hash_table_remove (MUVEX_META_PORTER (porter)->priv->handlers, GUINT_TO_POINTER (id));
}

// Shared by the close calls of one close_all; the last callback to arrive frees it.
typedef struct {
  GTask *task;
  guint pending;
  gboolean failed;
  gboolean force;
} CloseData;

// Counts down the closes still running. With three porters, pending goes 3, 2, 1, 0 and the task
// completes on the last. One failure does not stop the others but makes the whole close fail.
static void
close_one_cb (GObject *source, GAsyncResult *res, gpointer p)
{
  CloseData *c = static_cast<CloseData *> (p);
  gboolean ok = c->force ? muvex_porter_force_close_finish (MUVEX_PORTER (source), res, NULL)
                         : muvex_porter_close_finish (MUVEX_PORTER (source), res, NULL);
  if (!ok)
    c->failed = TRUE;
  if (--c->pending > 0)
    return;
  if (c->failed)
    g_task_return_new_error (c->task, MUVEX_META_PORTER_ERROR, MUVEX_META_PORTER_ERROR_FAILED_TO_CLOSE,
        "Failed to close at least one porter");
  else
    g_task_return_boolean (c->task, TRUE);
  g_object_unref (c->task);
  g_slice_free (CloseData, c);
}

static void
close_all (MuvexMetaPorter *self, gboolean force, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data)
{
  g_signal_emit_by_name (self, "closing");
  CloseData *c = g_slice_new0 (CloseData);
  c->task = g_task_new (self, cancellable, callback, user_data);
  c->force = force;
  // The porters are collected with references first, because closing one may emit "closing" and
  // make forget_porter drop the one in its PorterData.
  GPtrArray *porters = g_ptr_array_new_with_free_func (g_object_unref);
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, self->priv->porters);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      PorterData *d = static_cast<PorterData *> (value);
      if (d->porter != NULL)
        g_ptr_array_add (porters, g_object_ref (d->porter));
    }
  // Set to the full number before the first close starts, so that an early callback cannot bring
  // it to zero too soon.
  c->pending = porters->len;
  // With no porters no callback would come, so the task completes here. The loop below then has
  // nothing to go through and does not use the freed data.
  if (c->pending == 0)
    {
      g_task_return_boolean (c->task, TRUE);
      g_object_unref (c->task);
      g_slice_free (CloseData, c);
    }
  for (guint i = 0; i < porters->len; i++)
    {
      MuvexPorter *p = MUVEX_PORTER (g_ptr_array_index (porters, i));
      if (force)
        muvex_porter_force_close_async (p, cancellable, close_one_cb, c);
      else
        muvex_porter_close_async (p, cancellable, close_one_cb, c);
    }
  g_ptr_array_unref (porters);
}

static void
meta_close_async (
    MuvexPorter *porter, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  close_all (MUVEX_META_PORTER (porter), FALSE, cancellable, callback, user_data);
}

static void
meta_force_close_async (
    MuvexPorter *porter, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  close_all (MUVEX_META_PORTER (porter), TRUE, cancellable, callback, user_data);
}

static gboolean
meta_close_finish (MuvexPorter *porter, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, porter), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

static void
porter_iface_init (MuvexPorterInterface *iface)
{
  iface->get_full_jid = meta_get_jid;
  // One getter serves both, as full and bare JID are the same.
  iface->get_bare_jid = meta_get_jid;
  iface->get_resource = meta_get_resource;
  iface->start = meta_start;
  iface->send_async = meta_send_async;
  iface->send_finish = meta_send_finish;
  iface->register_handler_from_by_stanza = meta_register_from;
  iface->register_handler_from_anyone_by_stanza = meta_register_from_anyone;
  iface->unregister_handler = meta_unregister;
  iface->close_async = meta_close_async;
  iface->close_finish = meta_close_finish;
  iface->send_iq_async = meta_send_iq_async;
  iface->send_iq_finish = meta_send_iq_finish;
  iface->force_close_async = meta_force_close_async;
  // Both kinds of close return the same sort of task from close_all, so they share a finish
  // function.
  iface->force_close_finish = meta_close_finish;
}
