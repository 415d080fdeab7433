/* Shared routines of the phone-service D-Bus bindings. */
#include <libjamet-glib-2/nebrill-binding.h>

#include "nebrill-private.h"

#include <malloc.h>
#include <string.h>

void
nebrill_array_free (gpointer array, gint length, GDestroyNotify destroy)
{
  gpointer *elements = array;

  if (elements != NULL && destroy != NULL)
    {
      for (gint i = 0; i < length; i++)
        if (elements[i] != NULL)
          destroy (elements[i]);
    }
  g_free (elements);
}

void
nebrill_string_array_free (gchar **array, gint length)
{
  nebrill_array_free (array, length, g_free);
}

/* Whether the type STRING_TYPE is one g_variant_dup_string () reads. */
static gboolean
is_string_type (const GVariantType *string_type)
{
  return g_variant_type_equal (string_type, G_VARIANT_TYPE_STRING)
         || g_variant_type_equal (string_type, G_VARIANT_TYPE_OBJECT_PATH)
         || g_variant_type_equal (string_type, G_VARIANT_TYPE_SIGNATURE);
}

/* Whether VALUE is an array of dictionary entries with string keys and
   values of VALUE_TYPE (any type when NULL): what the table readers read. */
static gboolean
is_string_dictionary (GVariant *value, const GVariantType *value_type)
{
  if (value == NULL || !g_variant_type_is_array (g_variant_get_type (value)))
    return FALSE;
  const GVariantType *entry = g_variant_type_element (g_variant_get_type (value));
  return g_variant_type_is_dict_entry (entry) && is_string_type (g_variant_type_key (entry))
         && (value_type == NULL || g_variant_type_equal (g_variant_type_value (entry), value_type));
}

/* Whether VALUE is an array of strings. */
static gboolean
is_string_array (GVariant *value)
{
  return value != NULL && g_variant_type_is_array (g_variant_get_type (value))
         && is_string_type (g_variant_type_element (g_variant_get_type (value)));
}

GHashTable *
nebrill_variant_to_sv_table (GVariant *value)
{
  g_return_val_if_fail (is_string_dictionary (value, G_VARIANT_TYPE_VARIANT), NULL);
  GHashTable *table
      = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, (GDestroyNotify) g_variant_unref);
  GVariantIter iter;
  GVariant *key, *boxed;

  g_variant_iter_init (&iter, value);
  while (g_variant_iter_loop (&iter, "{?*}", &key, &boxed))
    g_hash_table_insert (table, g_variant_dup_string (key, NULL), g_variant_get_variant (boxed));
  return table;
}

GHashTable *
nebrill_variant_to_ss_table (GVariant *value)
{
  g_return_val_if_fail (is_string_dictionary (value, NULL), NULL);
  GHashTable *table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  GVariantIter iter;
  GVariant *key, *string;

  g_variant_iter_init (&iter, value);
  while (g_variant_iter_loop (&iter, "{?*}", &key, &string))
    g_hash_table_insert (table, g_variant_dup_string (key, NULL), g_variant_dup_string (string, NULL));
  return table;
}

GHashTable *
nebrill_variant_to_si_table (GVariant *value)
{
  g_return_val_if_fail (is_string_dictionary (value, G_VARIANT_TYPE_INT32), NULL);
  GHashTable *table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  GVariantIter iter;
  GVariant *key, *number;

  g_variant_iter_init (&iter, value);
  while (g_variant_iter_loop (&iter, "{?*}", &key, &number))
    g_hash_table_insert (
        table, g_variant_dup_string (key, NULL), GINT_TO_POINTER (g_variant_get_int32 (number)));
  return table;
}

/* Arrays start with room for four elements plus one spare slot and double
 * whenever they fill up; pointer arrays end with a NULL in the spare slot. */
static gpointer
read_array (GVariant *value, gsize element_size, gint *length,
    void (*read) (GVariant *child, gpointer slot, gpointer data), gpointer data, gboolean terminate)
{
  gint room = 4, count = 0;
  guint8 *block = g_malloc0_n (room + 1, element_size);
  GVariantIter iter;
  GVariant *child;

  g_variant_iter_init (&iter, value);
  while ((child = g_variant_iter_next_value (&iter)) != NULL)
    {
      if (count == room)
        {
          room *= 2;
          block = g_realloc_n (block, room + 1, element_size);
        }
      read (child, block + (gsize) count * element_size, data);
      count++;
      g_variant_unref (child);
    }
  if (terminate)
    memset (block + (gsize) count * element_size, 0, element_size);
  if (length != NULL)
    *length = count;
  return block;
}

static void
read_string (GVariant *child, gpointer slot, gpointer data)
{
  (void) data;
  *(gchar **) slot = g_variant_dup_string (child, NULL);
}

static void
read_sv_table (GVariant *child, gpointer slot, gpointer data)
{
  (void) data;
  *(GHashTable **) slot = nebrill_variant_to_sv_table (child);
}

static void
read_struct (GVariant *child, gpointer slot, gpointer data)
{
  NebrillStructReader read = (NebrillStructReader) data;

  read (child, slot);
}

gchar **
nebrill_variant_to_strv (GVariant *value, gint *length)
{
  if (length != NULL)
    *length = 0;
  g_return_val_if_fail (is_string_array (value), NULL);
  return read_array (value, sizeof (gchar *), length, read_string, NULL, TRUE);
}

GHashTable **
nebrill_variant_to_sv_table_array (GVariant *value, gint *length)
{
  if (length != NULL)
    *length = 0;
  g_return_val_if_fail (value != NULL && g_variant_is_of_type (value, G_VARIANT_TYPE ("aa{?*}")), NULL);
  return read_array (value, sizeof (GHashTable *), length, read_sv_table, NULL, TRUE);
}

gpointer
nebrill_variant_to_struct_array (GVariant *value, gsize element_size, NebrillStructReader read, gint *length)
{
  return read_array (value, element_size, length, read_struct, (gpointer) read, FALSE);
}

static GVariant *
table_to_variant (GHashTable *table, const gchar *type, GVariant *(*write) (gpointer))
{
  GVariantBuilder builder;
  GHashTableIter iter;
  gpointer key, value;

  g_variant_builder_init (&builder, G_VARIANT_TYPE (type));
  if (table != NULL)
    {
      g_hash_table_iter_init (&iter, table);
      while (g_hash_table_iter_next (&iter, &key, &value))
        g_variant_builder_add (&builder, "{?*}", g_variant_new_string (key), write (value));
    }
  return g_variant_builder_end (&builder);
}

/* A table keeps its values: a floating one becomes the table's own
 * reference before the message takes one of its own. */
static GVariant *
write_boxed (gpointer value)
{
  if (value != NULL)
    g_variant_take_ref (value);
  return nebrill_variant_new_boxed (value);
}

static GVariant *
write_string (gpointer value)
{
  return nebrill_variant_new_string (value);
}

static GVariant *
write_int (gpointer value)
{
  return g_variant_new_int32 (GPOINTER_TO_INT (value));
}

GVariant *
nebrill_sv_table_to_variant (GHashTable *table)
{
  return table_to_variant (table, "a{sv}", write_boxed);
}

GVariant *
nebrill_ss_table_to_variant (GHashTable *table)
{
  return table_to_variant (table, "a{ss}", write_string);
}

GVariant *
nebrill_si_table_to_variant (GHashTable *table)
{
  return table_to_variant (table, "a{si}", write_int);
}

GVariant *
nebrill_strv_to_variant (gchar **array, gint length)
{
  GVariantBuilder builder;

  g_variant_builder_init (&builder, G_VARIANT_TYPE_STRING_ARRAY);
  for (gint i = 0; array != NULL && i < length; i++)
    g_variant_builder_add_value (&builder, nebrill_variant_new_string (array[i]));
  return g_variant_builder_end (&builder);
}

GVariant *
nebrill_sv_table_array_to_variant (GHashTable **array, gint length)
{
  GVariantBuilder builder;

  g_variant_builder_init (&builder, G_VARIANT_TYPE ("aa{sv}"));
  for (gint i = 0; array != NULL && i < length; i++)
    g_variant_builder_add_value (&builder, nebrill_sv_table_to_variant (array[i]));
  return g_variant_builder_end (&builder);
}

GVariant *
nebrill_struct_array_to_variant (
    gconstpointer array, gint length, gsize element_size, const gchar *type, NebrillStructWriter write)
{
  const guint8 *elements = array;
  GVariantBuilder builder;

  g_variant_builder_init (&builder, G_VARIANT_TYPE (type));
  for (gint i = 0; elements != NULL && i < length; i++)
    g_variant_builder_add_value (&builder, write (elements + (gsize) i * element_size));
  return g_variant_builder_end (&builder);
}

GVariant *
nebrill_variant_new_string (const gchar *string)
{
  if (string == NULL)
    {
      g_critical ("NULL string sent as the empty string");
      string = "";
    }
  return g_variant_new_string (string);
}

GVariant *
nebrill_variant_new_boxed (GVariant *value)
{
  if (value == NULL)
    {
      g_critical ("NULL value sent as an empty tuple");
      value = g_variant_new_tuple (NULL, 0);
    }
  return g_variant_new_variant (value);
}

GVariant *
nebrill_variant_new_object_path (const gchar *path)
{
  if (path == NULL || !g_variant_is_object_path (path))
    {
      g_critical ("invalid object path '%s' sent as '/'", path != NULL ? path : "(null)");
      path = "/";
    }
  return g_variant_new_object_path (path);
}

void
nebrill_prime_gio_errors (void)
{
  (void) G_DBUS_ERROR;
  (void) G_IO_ERROR;
}

static GDBusMessage *
new_call (GDBusProxy *proxy, const gchar *interface_name, const gchar *method, GVariant *body)
{
  GDBusMessage *message = g_dbus_message_new_method_call (
      g_dbus_proxy_get_name (proxy), g_dbus_proxy_get_object_path (proxy), interface_name, method);

  g_dbus_message_set_body (message, body);
  return message;
}

static void
call_done (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = user_data;

  (void) source;
  g_task_return_pointer (task, g_object_ref (result), g_object_unref);
  g_object_unref (task);
}

void
nebrill_proxy_call (GDBusProxy *proxy, const gchar *interface_name, const gchar *method, GVariant *body,
    GAsyncReadyCallback callback, gpointer user_data)
{
  GDBusMessage *message = new_call (proxy, interface_name, method, body);
  GTask *task = g_task_new (proxy, NULL, callback, user_data);

  g_dbus_connection_send_message_with_reply (g_dbus_proxy_get_connection (proxy), message,
      G_DBUS_SEND_MESSAGE_FLAGS_NONE, g_dbus_proxy_get_default_timeout (proxy), NULL, NULL, call_done, task);
  g_object_unref (message);
}

/* Turns a reply into its body, checking that it has the signature the
 * interface declares; a reply of another shape is reported, not read. */
static GVariant *
reply_body (GDBusMessage *reply, const gchar *reply_type, GError **error)
{
  GVariant *body;

  if (reply == NULL)
    return NULL;
  if (g_dbus_message_to_gerror (reply, error))
    {
      g_object_unref (reply);
      return NULL;
    }
  body = g_dbus_message_get_body (reply);
  if (body == NULL)
    body = g_variant_new_tuple (NULL, 0);
  g_variant_ref_sink (body);
  g_object_unref (reply);
  if (!g_variant_is_of_type (body, G_VARIANT_TYPE (reply_type)))
    {
      g_set_error (error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_SIGNATURE,
          "Reply of type '%s' where '%s' was expected", g_variant_get_type_string (body), reply_type);
      g_variant_unref (body);
      return NULL;
    }
  return body;
}

GVariant *
nebrill_proxy_call_finish (GDBusProxy *proxy, GAsyncResult *result, const gchar *reply_type, GError **error)
{
  GAsyncResult *sent = g_task_propagate_pointer (G_TASK (result), NULL);
  GDBusMessage *reply;

  reply = g_dbus_connection_send_message_with_reply_finish (g_dbus_proxy_get_connection (proxy), sent, error);
  g_object_unref (sent);
  return reply_body (reply, reply_type, error);
}

GVariant *
nebrill_proxy_call_sync (GDBusProxy *proxy, const gchar *interface_name, const gchar *method, GVariant *body,
    const gchar *reply_type, GError **error)
{
  GDBusMessage *message = new_call (proxy, interface_name, method, body);
  GDBusMessage *reply;

  reply = g_dbus_connection_send_message_with_reply_sync (g_dbus_proxy_get_connection (proxy), message,
      G_DBUS_SEND_MESSAGE_FLAGS_NONE, g_dbus_proxy_get_default_timeout (proxy), NULL, NULL, error);
  g_object_unref (message);
  return reply_body (reply, reply_type, error);
}

void
nebrill_proxy_call_no_reply (
    GDBusProxy *proxy, const gchar *interface_name, const gchar *method, GVariant *body, GError **error)
{
  GDBusMessage *message = new_call (proxy, interface_name, method, body);

  g_dbus_message_set_flags (message, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
  g_dbus_connection_send_message (
      g_dbus_proxy_get_connection (proxy), message, G_DBUS_SEND_MESSAGE_FLAGS_NONE, NULL, error);
  g_object_unref (message);
}

static void
registration_free (gpointer data)
{
  NebrillRegistration *registration = data;

  if (--registration->refs > 0)
    return;
  for (const NebrillSignalRelay *r = registration->relays; r->signal != NULL; r++)
    g_signal_handlers_disconnect_matched (registration->object, G_SIGNAL_MATCH_FUNC | G_SIGNAL_MATCH_DATA, 0,
        0, NULL, (gpointer) r->relay, registration);
  g_object_unref (registration->object);
  g_object_unref (registration->connection);
  g_free (registration->path);
  g_free (registration);
}

/* Calls of one bus peer (by unique name) that a connection serving objects
 * holds at once: received and not yet answered, or answered with the reply
 * still waiting in the connection's outgoing queue.  GIO reads every
 * message as soon as the bus sends it, so a peer that sends calls faster
 * than they are served (one that never reads its replies, above all) would
 * otherwise fill the serving context's queue without end and make every
 * other peer's call wait behind its own.  Past the bound a call is refused
 * at once with the bus's own error for it, as the system bus refuses more
 * than 128 pending calls of one connection: a peer that keeps within that
 * (every peer the system bus serves) is never refused.  The refusals wait
 * in the outgoing queue like any reply, so they have a bound of their own:
 * past it a peer's calls are dropped unanswered, and the bus then stops
 * passing on the calls of a peer with too many left unanswered. */
#define PEER_CALLS_MAX 128
#define PEER_REFUSALS_MAX 128
#define LIMITS_EXCEEDED "org.freedesktop.DBus.Error.LimitsExceeded"

typedef struct {
  GHashTable *serials; /* the serials of the calls the peer holds */
  guint refusals;      /* refusals not yet written */
  gboolean refused;
} PeerCalls;

typedef struct {
  gint refs;
  GMutex lock;
  GHashTable *peers; /* unique name -> PeerCalls */
} CallGate;

typedef struct {
  CallGate *gate;
  gchar *peer;
  guint32 serial;
} HeldCall;

static void
peer_calls_free (gpointer data)
{
  PeerCalls *calls = data;

  g_hash_table_unref (calls->serials);
  g_free (calls);
}

static CallGate *
call_gate_ref (CallGate *gate)
{
  g_atomic_int_inc (&gate->refs);
  return gate;
}

static void
call_gate_unref (gpointer data)
{
  CallGate *gate = data;

  if (!g_atomic_int_dec_and_test (&gate->refs))
    return;
  g_hash_table_unref (gate->peers);
  g_mutex_clear (&gate->lock);
  g_free (gate);
}

/* The reply to the call SERIAL of PEER leaves (REFUSAL: it is an error
 * that may be one of the gate's refusals). */
static void
call_gate_release (CallGate *gate, const gchar *peer, guint32 serial, gboolean refusal)
{
  PeerCalls *calls;

  g_mutex_lock (&gate->lock);
  calls = g_hash_table_lookup (gate->peers, peer);
  if (calls != NULL && !g_hash_table_remove (calls->serials, GUINT_TO_POINTER (serial)) && refusal
      && calls->refusals > 0)
    calls->refusals--;
  g_mutex_unlock (&gate->lock);
}

/* A call that expects no reply is held until GIO has dispatched it and
 * dropped its message. */
static void
held_call_done (gpointer data, GObject *message)
{
  HeldCall *call = data;

  (void) message;
  call_gate_release (call->gate, call->peer, call->serial, FALSE);
  call_gate_unref (call->gate);
  g_free (call->peer);
  g_free (call);
}

typedef enum {
  CALL_ADMITTED,
  CALL_REFUSED,
  CALL_DROPPED
} CallAdmission;

/* Takes a call of PEER into the gate, or tells how to turn it away
 * (REPLY: whether the caller waits for a reply). */
static CallAdmission
call_gate_admit (CallGate *gate, const gchar *peer, guint32 serial, gboolean reply)
{
  PeerCalls *calls;
  CallAdmission admission = CALL_ADMITTED;

  g_mutex_lock (&gate->lock);
  calls = g_hash_table_lookup (gate->peers, peer);
  if (calls == NULL)
    {
      calls = g_new0 (PeerCalls, 1);
      calls->serials = g_hash_table_new (NULL, NULL);
      g_hash_table_insert (gate->peers, g_strdup (peer), calls);
    }
  if (g_hash_table_size (calls->serials) < PEER_CALLS_MAX)
    g_hash_table_add (calls->serials, GUINT_TO_POINTER (serial));
  else if (reply && calls->refusals < PEER_REFUSALS_MAX)
    {
      calls->refusals++;
      calls->refused = TRUE;
      admission = CALL_REFUSED;
    }
  else
    {
      calls->refused = TRUE;
      admission = CALL_DROPPED;
    }
  g_mutex_unlock (&gate->lock);
  return admission;
}

/* A peer that left the bus takes its record with it; after one that was
 * refused calls, the memory its flood held goes back to the system. */
static void
call_gate_peer_gone (CallGate *gate, GDBusMessage *message)
{
  GVariant *body = g_dbus_message_get_body (message);
  const gchar *name, *old_owner, *new_owner;
  PeerCalls *calls;
  gboolean refused = FALSE;

  if (g_strcmp0 (g_dbus_message_get_sender (message), "org.freedesktop.DBus") != 0
      || g_strcmp0 (g_dbus_message_get_member (message), "NameOwnerChanged") != 0 || body == NULL
      || !g_variant_is_of_type (body, G_VARIANT_TYPE ("(sss)")))
    return;
  g_variant_get (body, "(&s&s&s)", &name, &old_owner, &new_owner);
  if (name[0] != ':' || new_owner[0] != '\0')
    return;
  g_mutex_lock (&gate->lock);
  calls = g_hash_table_lookup (gate->peers, name);
  if (calls != NULL)
    {
      refused = calls->refused;
      g_hash_table_remove (gate->peers, name);
    }
  g_mutex_unlock (&gate->lock);
  if (refused)
    malloc_trim (0);
}

/* Runs in GIO's worker thread, for every message read and every message
 * about to be written. */
static GDBusMessage *
call_gate_filter (GDBusConnection *connection, GDBusMessage *message, gboolean incoming, gpointer user_data)
{
  CallGate *gate = user_data;
  GDBusMessageType type = g_dbus_message_get_message_type (message);
  const gchar *peer;
  gboolean reply;
  CallAdmission admission;

  if (!incoming)
    {
      peer = g_dbus_message_get_destination (message);
      if (peer != NULL && (type == G_DBUS_MESSAGE_TYPE_METHOD_RETURN || type == G_DBUS_MESSAGE_TYPE_ERROR))
        call_gate_release (gate, peer, g_dbus_message_get_reply_serial (message),
            type == G_DBUS_MESSAGE_TYPE_ERROR
                && g_strcmp0 (g_dbus_message_get_error_name (message), LIMITS_EXCEEDED) == 0);
      return message;
    }
  if (type == G_DBUS_MESSAGE_TYPE_SIGNAL)
    call_gate_peer_gone (gate, message);
  peer = g_dbus_message_get_sender (message);
  if (type != G_DBUS_MESSAGE_TYPE_METHOD_CALL || peer == NULL)
    return message;
  reply = !(g_dbus_message_get_flags (message) & G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
  admission = call_gate_admit (gate, peer, g_dbus_message_get_serial (message), reply);
  if (admission != CALL_ADMITTED)
    {
      if (admission == CALL_REFUSED)
        {
          GDBusMessage *refusal = g_dbus_message_new_method_error (
              message, LIMITS_EXCEEDED, "Too many calls of this connection in progress");

          g_dbus_connection_send_message (connection, refusal, G_DBUS_SEND_MESSAGE_FLAGS_NONE, NULL, NULL);
          g_object_unref (refusal);
        }
      g_object_unref (message);
      return NULL;
    }
  if (!reply)
    {
      HeldCall *call = g_new (HeldCall, 1);

      call->gate = call_gate_ref (gate);
      call->peer = g_strdup (peer);
      call->serial = g_dbus_message_get_serial (message);
      g_object_weak_ref (G_OBJECT (message), held_call_done, call);
    }
  return message;
}

/* Puts the gate on a bus connection once, before its first object is
 * served; it stays as long as the connection. */
static void
call_gate_install (GDBusConnection *connection)
{
  static GMutex install_lock;
  CallGate *gate;

  if (g_dbus_connection_get_unique_name (connection) == NULL)
    return;
  g_mutex_lock (&install_lock);
  if (g_object_get_data (G_OBJECT (connection), "nebrill-call-gate") == NULL)
    {
      gate = g_new0 (CallGate, 1);
      gate->refs = 2;
      g_mutex_init (&gate->lock);
      gate->peers = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, peer_calls_free);
      g_object_set_data_full (G_OBJECT (connection), "nebrill-call-gate", gate, call_gate_unref);
      g_dbus_connection_add_filter (connection, call_gate_filter, gate, call_gate_unref);
      /* Peers that leave: no reply wanted, and no handler in any context. */
      g_dbus_connection_call (connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
          "org.freedesktop.DBus", "AddMatch",
          g_variant_new ("(s)",
              "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
              "member='NameOwnerChanged',path='/org/freedesktop/DBus',arg2=''"),
          NULL, G_DBUS_CALL_FLAGS_NONE, -1, NULL, NULL, NULL);
    }
  g_mutex_unlock (&install_lock);
}

guint
nebrill_register_object (gpointer object, GDBusConnection *connection, const gchar *path,
    GType interface_type, GDBusInterfaceInfo *info, const GDBusInterfaceVTable *vtable,
    const NebrillSignalRelay *relays, GError **error)
{
  NebrillRegistration *registration;
  guint id;

  g_return_val_if_fail (G_TYPE_CHECK_INSTANCE_TYPE (object, interface_type), 0);
  g_return_val_if_fail (G_IS_DBUS_CONNECTION (connection), 0);
  g_return_val_if_fail (path != NULL && g_variant_is_object_path (path), 0);

  call_gate_install (connection);
  registration = g_new0 (NebrillRegistration, 1);
  registration->object = g_object_ref (object);
  registration->connection = g_object_ref (connection);
  registration->path = g_strdup (path);
  registration->interface_type = interface_type;
  registration->relays = relays;
  /* One reference for GIO, one for this call: GIO releases its reference
   * when the registration ends, but whether it does so for a registration
   * it refuses depends on its version.  A refused record is released here
   * whichever way GIO behaves. */
  registration->refs = 2;

  id = g_dbus_connection_register_object (
      connection, path, info, vtable, registration, registration_free, error);
  if (id == 0)
    {
      if (registration->refs == 2)
        registration_free (registration);
      registration_free (registration);
      return 0;
    }
  registration_free (registration);

  for (const NebrillSignalRelay *r = relays; r->signal != NULL; r++)
    {
      guint signal_id = g_signal_lookup (r->signal, interface_type);

      g_signal_connect_closure_by_id (
          object, signal_id, 0, g_cclosure_new (r->relay, registration, NULL), FALSE);
    }
  return id;
}

void
nebrill_registration_emit (
    NebrillRegistration *registration, const gchar *interface_name, const gchar *signal, GVariant *body)
{
  g_dbus_connection_emit_signal (
      registration->connection, NULL, registration->path, interface_name, signal, body, NULL);
}

void
nebrill_invocation_return (GDBusMethodInvocation *invocation, GVariant *body)
{
  GDBusMessage *reply = g_dbus_message_new_method_reply (g_dbus_method_invocation_get_message (invocation));

  g_dbus_message_set_body (reply, body);
  g_dbus_connection_send_message (g_dbus_method_invocation_get_connection (invocation), reply,
      G_DBUS_SEND_MESSAGE_FLAGS_NONE, NULL, NULL);
  g_object_unref (invocation);
  g_object_unref (reply);
}

void
nebrill_invocation_return_error (GDBusMethodInvocation *invocation, GError *error)
{
  g_dbus_method_invocation_return_gerror (invocation, error);
  g_error_free (error);
}

GDBusInterfaceInfo *
nebrill_interface_info_parse (const gchar *xml)
{
  GError *error = NULL;
  GDBusNodeInfo *node;
  GDBusInterfaceInfo *info;

  g_return_val_if_fail (xml != NULL, NULL);
  node = g_dbus_node_info_new_for_xml (xml, &error);
  if (node == NULL)
    {
      g_critical ("bad interface description: %s", error->message);
      g_error_free (error);
      return NULL;
    }
  if (node->interfaces == NULL || node->interfaces[0] == NULL)
    {
      g_critical ("bad interface description: no interface");
      g_dbus_node_info_unref (node);
      return NULL;
    }
  info = g_dbus_interface_info_ref (node->interfaces[0]);
  g_dbus_interface_info_cache_build (info);
  g_dbus_node_info_unref (node);
  return info;
}

GType
nebrill_interface_register (const gchar *name, guint class_size, GBaseInitFunc base_init,
    const gchar *dbus_name, GType (*proxy_get_type) (void), gpointer register_object)
{
  const GTypeInfo info = { class_size, base_init, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL };
  GType type = g_type_register_static (G_TYPE_INTERFACE, name, &info, 0);

  g_type_interface_add_prerequisite (type, G_TYPE_OBJECT);
  g_type_set_qdata (type, g_quark_from_static_string ("vala-dbus-proxy-type"), (gpointer) proxy_get_type);
  g_type_set_qdata (type, g_quark_from_static_string ("vala-dbus-interface-name"), (gpointer) dbus_name);
  g_type_set_qdata (type, g_quark_from_static_string ("vala-dbus-register-object"), register_object);
  return type;
}

void
nebrill_signal_emit (gpointer instance, GType itype, const gchar *signal, ...)
{
  va_list args;

  va_start (args, signal);
  g_signal_emit_valist (instance, g_signal_lookup (signal, itype), 0, args);
  va_end (args);
}

gint
nebrill_enum_from_string (
    const gchar *const *strings, gsize n_strings, const gchar *type_name, const gchar *str, GError **error)
{
  for (gsize i = 0; str != NULL && i < n_strings; i++)
    if (strcmp (strings[i], str) == 0)
      return (gint) i;
  g_set_error (error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "Invalid value for enum `%s'", type_name);
  return 0;
}

const gchar *
nebrill_enum_to_string (const gchar *const *strings, gsize n_strings, gint value)
{
  if (value < 0 || (gsize) value >= n_strings)
    return NULL;
  return strings[value];
}

/* Property calls wait at most two minutes, like any D-Bus call. */
#define PROPERTY_TIMEOUT 120000

/* VALUE when it is of TYPE, else NULL (VALUE released). */
static GVariant *
property_of_type (GVariant *value, const gchar *type)
{
  if (value != NULL && !g_variant_is_of_type (value, G_VARIANT_TYPE (type)))
    {
      g_variant_unref (value);
      return NULL;
    }
  return value;
}

GVariant *
nebrill_proxy_get_property (
    GDBusProxy *proxy, const gchar *interface_name, const gchar *property, const gchar *type)
{
  GVariant *value = g_dbus_proxy_get_cached_property (proxy, property);
  GVariant *reply;

  if (value != NULL)
    return property_of_type (value, type);
  reply = g_dbus_proxy_call_sync (proxy, "org.freedesktop.DBus.Properties.Get",
      g_variant_new ("(ss)", interface_name, property), G_DBUS_CALL_FLAGS_NONE, PROPERTY_TIMEOUT, NULL, NULL);
  if (reply == NULL)
    return NULL;
  /* The call has no reply type of its own: a peer may answer anything. */
  if (g_variant_is_of_type (reply, G_VARIANT_TYPE ("(v)")))
    g_variant_get (reply, "(v)", &value);
  g_variant_unref (reply);
  return property_of_type (value, type);
}

void
nebrill_proxy_set_property (
    GDBusProxy *proxy, const gchar *interface_name, const gchar *property, GVariant *value)
{
  GVariant *reply;

  reply = g_dbus_proxy_call_sync (proxy, "org.freedesktop.DBus.Properties.Set",
      g_variant_new ("(ssv)", interface_name, property, value), G_DBUS_CALL_FLAGS_NONE, PROPERTY_TIMEOUT,
      NULL, NULL);
  if (reply != NULL)
    g_variant_unref (reply);
}

static void
read_enum (GVariant *child, gpointer slot, gpointer data)
{
  const gchar *const *strings = ((const gchar *const *const *) data)[0];
  gsize n_strings = GPOINTER_TO_SIZE (((gpointer *) data)[1]);

  *(gint *) slot
      = nebrill_enum_from_string (strings, n_strings, "", g_variant_get_string (child, NULL), NULL);
}

gint *
nebrill_enum_array_from_variant (GVariant *value, const gchar *const *strings, gsize n_strings, gint *length)
{
  gpointer data[2] = { (gpointer) strings, GSIZE_TO_POINTER (n_strings) };

  return read_array (value, sizeof (gint), length, read_enum, data, FALSE);
}

GVariant *
nebrill_enum_array_to_variant (const gint *array, gint length, const gchar *const *strings, gsize n_strings)
{
  GVariantBuilder builder;

  g_variant_builder_init (&builder, G_VARIANT_TYPE_STRING_ARRAY);
  for (gint i = 0; array != NULL && i < length; i++)
    g_variant_builder_add_value (
        &builder, nebrill_variant_new_string (nebrill_enum_to_string (strings, n_strings, array[i])));
  return g_variant_builder_end (&builder);
}
