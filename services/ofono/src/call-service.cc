// The voice call manager of a modem: the calls oFono reports, dialling,
// conferences, and the rules for dial addresses and emergency numbers.
#include "private.h"

#include <cstring>

// Keeps one ModemCall per D-Bus call path and tells the application when calls come and go. Calls
// enter the table through CallAdded, the GetCalls reply or the reply to a dial, whichever names
// the path first; later mentions of that path find the existing object. While a dial awaits its
// reply, new outgoing calls are held back unannounced, because one of them may be the call being
// dialled. The reply claims its own call, and the rest are announced once no dial is pending.
// Separate functions, which need no connection, judge and split dial addresses and recognise
// emergency numbers.
struct _ModemCallServicePrivate {
  // Object path to ModemCall. The table owns its key strings and one reference to each call; the
  // pointers in created_queue are borrowed from it.
  GHashTable *calls;
  // Dial requests whose reply has not been handled yet, cancelled ones included. As long as one is
  // here, "created" is withheld for calls reported by the service.
  GQueue dial_queue;
  // Outgoing calls that still await their "created" signal, oldest first. No reference is held, so
  // a call has to leave this queue before the table's reference is dropped.
  GQueue created_queue;
  // NULL until the modem reports a list; readers then get the built-in one.
  char **emergency_numbers;
  // Set while the two D-Bus handlers are connected. It is unrelated to the file-level array of the
  // same name, which holds GObject signal ids.
  unsigned signals : 1;
  // Set once the signal signatures were declared on the proxy. It survives a disconnection, so
  // that connecting again attaches the handlers without declaring the signatures twice.
  unsigned signals_declared : 1;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModemCallService, modem_call_service, MODEM_TYPE_OFACE)

enum {
  // GObject property ids must be greater than zero, so the zero value is taken up here.
  PROP_NONE,
  PROP_EMERGENCY_NUMBERS,
};

enum {
  SIGNAL_INCOMING,
  SIGNAL_CREATED,
  SIGNAL_REMOVED,
  SIGNAL_USER_CONNECTION,
  N_SIGNALS
};

// Filled in by class_init and indexed by the enum above.
static guint signals[N_SIGNALS];

namespace {

// Stands in while the modem has reported no list. The closing nullptr ends the loops over it, as
// in a GStrv.
char const *const builtin_emergency_numbers[]
    = { "112", "911", "118", "119", "000", "110", "08", "999", nullptr };

// Key of the mark that a dial was cancelled; the reply handler looks for its presence, not its
// value.
GQuark
call_canceled_quark ()
{
  return g_quark_from_static_string ("call-canceled");
}

// Key of the request's own copy of the dialled address, which the reply needs after the caller's
// string may be gone.
GQuark
call_destination_quark ()
{
  return g_quark_from_static_string ("call-destination");
}

// Used for calls announced at once and for those released from created_queue; the log names
// modem_call_service_ensure_instance in both cases.
void
emit_created (ModemCallService *self, ModemCall *call, char const *remote)
{
  modem_debug (MODEM_LOG_CALL, "%s: emit \"created\" (\"%s\" (%p), \"%s\")",
      "modem_call_service_ensure_instance", modem_call_get_name (call), static_cast<void *> (call),
      remote ? remote : "");
  g_signal_emit (self, signals[SIGNAL_CREATED], 0, call, remote);
}

// Takes over the caller's reference to the call: the table drops it when the entry is destroyed,
// or remove_call does so by hand. The path must not be in the table yet, since inserting over an
// entry would release the call already there.
void
attach_call (ModemCallService *self, ModemCall *call)
{
  modem_oface_connect (MODEM_OFACE (call));
  g_hash_table_insert (self->priv->calls, g_strdup (modem_call_get_path (call)), call);
}

// Returns the call known under this path or makes one from the reported properties, announcing it
// or queueing it for later. The result is borrowed from the table, and NULL when the reported
// state says the call is invalid or already over. Because a known path returns early, the same
// call may be reported by both GetCalls and CallAdded without a second object or signal.
ModemCall *
modem_call_service_ensure_instance (ModemCallService *self, char const *path, GHashTable *properties)
{
  modem_debug (MODEM_LOG_CALL, "%s: path %s", G_STRFUNC, path);
  if (modem_debug_flag_is_set (MODEM_LOG_CALL) && properties)
    {
      GHashTableIter iter;
      gpointer key, value;
      g_hash_table_iter_init (&iter, properties);
      while (g_hash_table_iter_next (&iter, &key, &value))
        {
          char *text = _modem_value_contents (static_cast<GValue *> (value));
          modem_debug (MODEM_LOG_CALL, "%s: %s = %s", G_STRFUNC, static_cast<char *> (key), text);
          g_free (text);
        }
    }
  // This also covers a call that the dial reply created before CallAdded arrived: it was handed to
  // the dial's callback, so nothing is emitted for it here.
  if (auto *known = static_cast<ModemCall *> (g_hash_table_lookup (self->priv->calls, path)))
    {
      modem_debug (MODEM_LOG_CALL, "%s: call already exists %p", G_STRFUNC, static_cast<void *> (known));
      return known;
    }
  char const *ofono_state = nullptr;
  if (properties)
    {
      auto *v = static_cast<GValue *> (g_hash_table_lookup (properties, "State"));
      if (v && G_VALUE_HOLDS_STRING (v))
        ofono_state = g_value_get_string (v);
    }
  ModemCallState state = modem_call_state_from_ofono_state (ofono_state);
  if (state == MODEM_CALL_STATE_INVALID || state == MODEM_CALL_STATE_DISCONNECTED)
    {
      modem_debug (MODEM_LOG_CALL, "%s: call already in invalid state", G_STRFUNC);
      return nullptr;
    }
  // Direction is inferred from the first state seen. Incoming and waiting calls count as
  // terminating; a call first seen in another accepted state, such as one already active, counts
  // as originating.
  bool incoming = state == MODEM_CALL_STATE_INCOMING || state == MODEM_CALL_STATE_WAITING;
  auto *call = MODEM_CALL (g_object_new (MODEM_TYPE_CALL, "object-path", path, "call-service", self, "state",
      static_cast<guint> (state), "terminating", incoming, "originating", !incoming, nullptr));
  // Has to precede the reading of "remote" below, so that the signals can carry the number found
  // in the properties.
  modem_oface_update_properties (MODEM_OFACE (call), properties);
  attach_call (self, call);

  char *owned_remote = nullptr;
  g_object_get (call, "remote", &owned_remote, nullptr);
  if (incoming)
    {
      modem_debug (MODEM_LOG_CALL, "%s: emit \"incoming\" (\"%s\" (%p), \"%s\")", G_STRFUNC,
          modem_call_get_name (call), static_cast<void *> (call), owned_remote ? owned_remote : "");
      g_signal_emit (self, signals[SIGNAL_INCOMING], 0, call, owned_remote);
    }
  else if (!g_queue_is_empty (&self->priv->dial_queue))
    g_queue_push_tail (&self->priv->created_queue, call);
  else
    emit_created (self, call, owned_remote);
  g_free (owned_remote);
  return call;
}

void
on_call_added (DBusGProxy *, char const *path, GHashTable *properties, gpointer data)
{
  modem_debug (MODEM_LOG_CALL, "%s: %s", G_STRFUNC, path);
  if (path)
    modem_call_service_ensure_instance (MODEM_CALL_SERVICE (data), path, properties);
}

// Stealing the entry instead of removing it keeps the call alive through the "removed" handlers
// and the disconnection, while a lookup by path already finds nothing. The key and the reference
// then belong to this function and are released last. An unknown path is ignored.
void
remove_call (ModemCallService *self, char const *path)
{
  char *key = nullptr;
  ModemCall *call = nullptr;
  if (!g_hash_table_steal_extended (
          self->priv->calls, path, reinterpret_cast<gpointer *> (&key), reinterpret_cast<gpointer *> (&call)))
    return;
  // The queue holds a bare pointer, which would dangle after the unref below.
  g_queue_remove (&self->priv->created_queue, call);
  g_signal_emit (self, signals[SIGNAL_REMOVED], 0, call);
  modem_oface_disconnect (MODEM_OFACE (call));
  g_object_unref (call);
  g_free (key);
}

void
on_call_removed (DBusGProxy *, char const *path, gpointer data)
{
  modem_debug (MODEM_LOG_CALL, "%s: %s", G_STRFUNC, path);
  if (path)
    remove_call (MODEM_CALL_SERVICE (data), path);
}

// Each entry is a pair of object path and property table; shorter entries and those without a path
// are skipped. On an error no call is added, but the outcome is still passed to
// modem_oface_check_connected.
void
reply_to_get_calls (ModemOface *oface, ModemRequest *request, GPtrArray *calls, GError const *error, gpointer)
{
  auto *self = MODEM_CALL_SERVICE (oface);
  if (calls && error == nullptr)
    for (guint i = 0; i < calls->len; i++)
      {
        auto *entry = static_cast<GValueArray *> (g_ptr_array_index (calls, i));
        if (entry == nullptr || entry->n_values < 2)
          continue;
        auto const *path = static_cast<char const *> (g_value_get_boxed (&entry->values[0]));
        auto *properties = static_cast<GHashTable *> (g_value_get_boxed (&entry->values[1]));
        if (path)
          modem_call_service_ensure_instance (self, path, properties);
      }
  modem_oface_check_connected (oface, request, error);
}

// The handlers are attached before GetCalls is sent, so a call that appears while the reply is
// under way is not missed. If it shows up in both, the path lookup in
// modem_call_service_ensure_instance drops the repeat.
void
call_service_connect (ModemOface *oface)
{
  auto *self = MODEM_CALL_SERVICE (oface);
  DBusGProxy *proxy = modem_oface_dbus_proxy (oface);
  if (!self->priv->signals)
    {
      // dbus-glib needs a signal's argument types before a handler can be connected to it.
      if (!self->priv->signals_declared)
        {
          dbus_g_proxy_add_signal (
              proxy, "CallAdded", DBUS_TYPE_G_OBJECT_PATH, MODEM_TYPE_DBUS_DICT, G_TYPE_INVALID);
          dbus_g_proxy_add_signal (proxy, "CallRemoved", DBUS_TYPE_G_OBJECT_PATH, G_TYPE_INVALID);
          self->priv->signals_declared = 1;
        }
      dbus_g_proxy_connect_signal (proxy, "CallAdded", G_CALLBACK (on_call_added), self, nullptr);
      dbus_g_proxy_connect_signal (proxy, "CallRemoved", G_CALLBACK (on_call_removed), self, nullptr);
      self->priv->signals = 1;
    }
  modem_oface_connect_properties (oface, TRUE);
  // Registering the request ties the connecting of this service to the answer, which
  // reply_to_get_calls reports.
  if (ModemRequest *request = modem_oface_request_managed (oface, "GetCalls", reply_to_get_calls, nullptr))
    modem_oface_add_connect_request (oface, request);
}

// Pending dials are marked as cancelled but stay queued, so a late reply hangs up its call instead
// of calling the application. Every known call is then removed with its "removed" signal.
void
call_service_disconnect (ModemOface *oface)
{
  auto *self = MODEM_CALL_SERVICE (oface);
  ModemCallServicePrivate *priv = self->priv;
  // Cancelling a dial only marks it and does not unlink it, so the list can be walked while doing
  // so.
  for (GList *l = priv->dial_queue.head; l; l = l->next)
    modem_request_cancel (static_cast<ModemRequest *> (l->data));
  DBusGProxy *proxy = modem_oface_dbus_proxy (oface);
  if (priv->signals && proxy)
    {
      dbus_g_proxy_disconnect_signal (proxy, "CallAdded", G_CALLBACK (on_call_added), self);
      dbus_g_proxy_disconnect_signal (proxy, "CallRemoved", G_CALLBACK (on_call_removed), self);
    }
  priv->signals = 0;
  // A "removed" handler may change the table, which would invalidate a running iterator; each turn
  // therefore starts a new one and takes whichever entry comes first.
  while (g_hash_table_size (priv->calls) > 0)
    {
      GHashTableIter iter;
      gpointer key;
      g_hash_table_iter_init (&iter, priv->calls);
      if (!g_hash_table_iter_next (&iter, &key, nullptr))
        break;
      // The key belongs to the entry, and remove_call frees it, so a copy is passed.
      char *path = g_strdup (static_cast<char *> (key));
      remove_call (self, path);
      g_free (path);
    }
  modem_oface_disconnect_properties (oface);
}

// Translates an oFono property name to the GObject property that stores it; other names, and NULL,
// give NULL.
char const *
call_service_mapper (char const *name)
{
  return name && strcmp (name, "EmergencyNumbers") == 0 ? "emergency-numbers" : nullptr;
}

// Cancelling takes the cancel function off the request before calling it:
// it is put back, so that a dial cancelled again (by the application once
// more, or by the service's disconnection) is only marked again.  Cancelled
// at the binding, the request would be freed while the dial queue still
// held it, its reply would never come, and the call it made would never be
// hung up.
void
mark_dial_canceled (ModemRequest *request)
{
  // The 1 is merely a non-NULL value: modem_call_request_dial_reply tests for NULL to choose
  // between calling back and hanging up.
  modem_request_add_qdata (request, call_canceled_quark (), GINT_TO_POINTER (1));
  modem_request_add_cancel_notify (request, mark_dial_canceled);
}

// Finds or makes the dialled call, reports it to the callback or, for a cancelled dial, hangs it
// up, and finally takes the request off the dial queue. That order matters: while the request is
// still queued, other outgoing calls stay unannounced, so the dialler hears of its own call first.
void
modem_call_request_dial_reply (DBusGProxy *proxy, DBusGProxyCall *pending, gpointer data)
{
  auto *request = static_cast<ModemRequest *> (data);
  auto *self = MODEM_CALL_SERVICE (_modem_request_source (request));
  auto const *destination
      = static_cast<char const *> (modem_request_get_qdata (request, call_destination_quark ()));
  char *path = nullptr;
  GError *error = nullptr;
  ModemCall *call = nullptr;

  modem_debug (MODEM_LOG_CALL, "%s: enter", G_STRFUNC);
  if (dbus_g_proxy_end_call (proxy, pending, &error, DBUS_TYPE_G_OBJECT_PATH, &path, G_TYPE_INVALID) && path)
    {
      // The reply and CallAdded can arrive in either order. If CallAdded came first, the call
      // waits in created_queue and is taken out, so that the callback reports it and no "created"
      // follows. If the reply came first, the call is made here from the dialled address, and the
      // later CallAdded finds it by path.
      call = static_cast<ModemCall *> (g_hash_table_lookup (self->priv->calls, path));
      if (call)
        {
          modem_debug (MODEM_LOG_CALL, "%s: call already exists %p", "modem_call_service_get_dialed",
              static_cast<void *> (call));
          g_queue_remove (&self->priv->created_queue, call);
        }
      else
        {
          call = MODEM_CALL (g_object_new (MODEM_TYPE_CALL, "object-path", path, "call-service", self,
              "remote", destination, "state", guint (MODEM_CALL_STATE_DIALING), "ofono-state", "dialing",
              "terminating", FALSE, "originating", TRUE, nullptr));
          attach_call (self, call);
        }
      modem_debug (MODEM_LOG_CALL, "%s: %s: instance %s (%p)", G_STRFUNC, "org.ofono.VoiceCallManager.Dial",
          path, static_cast<void *> (call));
      modem_message (MODEM_LOG_CALL, "call create request to \"%s\" successful", destination);
    }
  else
    {
      // A reply without a path counts as a failure too. With an error made up for it, the callback
      // gets either a call or an error, never neither.
      if (error == nullptr)
        error = g_error_new_literal (DBUS_GERROR, DBUS_GERROR_FAILED, "no call path in reply");
      modem_error_fix (&error);
      char buffer[32];
      modem_message (MODEM_LOG_CALL, "call create request to \"%s\" failed: %s.%s: %s", destination,
          modem_error_domain_prefix (error->domain), modem_error_name (error, buffer, sizeof buffer),
          error->message);
      modem_debug (MODEM_LOG_CALL, "%s: %s: %s (%d@%s)", G_STRFUNC, "org.ofono.VoiceCallManager.Dial",
          error->message, error->code, g_quark_to_string (error->domain));
    }
  g_free (path);

  // A cancelled dial no longer reaches its callback, whether it succeeded or failed.
  if (modem_request_get_qdata (request, call_canceled_quark ()) == nullptr)
    {
      auto callback = reinterpret_cast<ModemCallRequestDialReply> (_modem_request_callback (request));
      callback (self, request, call, error, _modem_request_user_data (request));
    }
  else if (call)
    {
      // The dial was cancelled: the call it produced is not wanted.
      if (modem_oface_is_connected (MODEM_OFACE (call)))
        modem_call_request_release (call, nullptr, nullptr);
      else if (DBusGProxy *call_proxy = modem_oface_dbus_proxy (MODEM_OFACE (call)))
        dbus_g_proxy_call_no_reply (call_proxy, "Hangup", G_TYPE_INVALID);
    }
  g_clear_error (&error);

  g_queue_remove (&self->priv->dial_queue, request);
  // Both queues are tested again on every turn because a "created" handler may dial. With calls A
  // and B waiting, a dial started from A's signal keeps B queued until that new dial is answered.
  while (g_queue_is_empty (&self->priv->dial_queue) && !g_queue_is_empty (&self->priv->created_queue))
    {
      auto *created = static_cast<ModemCall *> (g_queue_pop_head (&self->priv->created_queue));
      char *remote = nullptr;
      g_object_get (created, "remote", &remote, nullptr);
      emit_created (self, created, remote);
      g_free (remote);
    }
}

// Marks the calls named in the reply as members of the conference. Paths without a known call are
// passed over, and calls not named keep their "multiparty" value. The callback runs after the
// marking, so it sees the members up to date.
void
reply_to_create_multiparty (DBusGProxy *proxy, DBusGProxyCall *call, gpointer data)
{
  auto *request = static_cast<ModemRequest *> (data);
  auto *self = MODEM_CALL_SERVICE (_modem_request_source (request));
  GPtrArray *paths = nullptr;
  GError *error = nullptr;
  // After a failed call the output is not relied on; NULL skips the marking and the freeing.
  if (!dbus_g_proxy_end_call (proxy, call, &error, MODEM_TYPE_DBUS_AO, &paths, G_TYPE_INVALID))
    paths = nullptr;
  modem_error_fix (&error);
  if (paths)
    {
      for (guint i = 0; i < paths->len; i++)
        if (auto *member
            = modem_call_service_get_call (self, static_cast<char const *> (g_ptr_array_index (paths, i))))
          g_object_set (member, "multiparty", TRUE, nullptr);
      g_boxed_free (MODEM_TYPE_DBUS_AO, paths);
    }
  auto callback = reinterpret_cast<ModemCallServiceReply> (_modem_request_callback (request));
  callback (self, request, error, _modem_request_user_data (request));
  g_clear_error (&error);
}

bool
is_connected_service (ModemCallService *self)
{
  return self != nullptr && modem_oface_is_connected (MODEM_OFACE (self));
}

} // namespace

// Runs before the construct property is set, so the setter already finds priv in place.
static void
modem_call_service_init (ModemCallService *self)
{
  self->priv = static_cast<ModemCallServicePrivate *> (modem_call_service_get_instance_private (self));
  self->priv->calls = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  g_queue_init (&self->priv->dial_queue);
  g_queue_init (&self->priv->created_queue);
}

static void
modem_call_service_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = MODEM_CALL_SERVICE (object);
  switch (id)
    {
    case PROP_EMERGENCY_NUMBERS:
      // The getter hands out a copy, and gives the built-in numbers when the modem has reported
      // none.
      g_value_set_boxed (value, modem_call_get_emergency_numbers (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_call_service_set_property (GObject *object, guint id, GValue const *value, GParamSpec *pspec)
{
  auto *self = MODEM_CALL_SERVICE (object);
  switch (id)
    {
    case PROP_EMERGENCY_NUMBERS:
      g_strfreev (self->priv->emergency_numbers);
      // A NULL value is stored as NULL, which brings the built-in numbers back into use. Pointers
      // from modem_call_get_emergency_numbers that refer to the old list end here.
      self->priv->emergency_numbers = static_cast<char **> (g_value_dup_boxed (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Destroying the table drops the references to calls still in it. The queues own nothing they
// hold, so clearing them frees just their links.
static void
modem_call_service_finalize (GObject *object)
{
  auto *self = MODEM_CALL_SERVICE (object);
  g_hash_table_destroy (self->priv->calls);
  g_queue_clear (&self->priv->dial_queue);
  g_queue_clear (&self->priv->created_queue);
  g_strfreev (self->priv->emergency_numbers);
  G_OBJECT_CLASS (modem_call_service_parent_class)->finalize (object);
}

// The base class works through the interface name and the hooks set here; the signal ids stored
// below must exist before a call can be announced.
static void
modem_call_service_class_init (ModemCallServiceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  ModemOfaceClass *oface_class = MODEM_OFACE_CLASS (klass);
  object_class->get_property = modem_call_service_get_property;
  object_class->set_property = modem_call_service_set_property;
  object_class->finalize = modem_call_service_finalize;
  oface_class->interface = "org.ofono.VoiceCallManager";
  oface_class->connect = call_service_connect;
  oface_class->disconnect = call_service_disconnect;
  oface_class->property_mapper = call_service_mapper;

  // Being a construct property, it is also set while the object is built, with NULL unless the
  // creator gives a list.
  g_object_class_install_property (object_class, PROP_EMERGENCY_NUMBERS,
      g_param_spec_boxed ("emergency-numbers", "Emergency numbers", "Emergency numbers reported by the modem",
          G_TYPE_STRV, GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));

  auto flags = GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED);
  GType type = G_OBJECT_CLASS_TYPE (klass);
  signals[SIGNAL_INCOMING] = g_signal_new ("incoming", type, flags, 0, nullptr, nullptr,
      _modem__marshal_VOID__OBJECT_STRING, G_TYPE_NONE, 2, MODEM_TYPE_CALL, G_TYPE_STRING);
  signals[SIGNAL_CREATED] = g_signal_new ("created", type, flags, 0, nullptr, nullptr,
      _modem__marshal_VOID__OBJECT_STRING, G_TYPE_NONE, 2, MODEM_TYPE_CALL, G_TYPE_STRING);
  signals[SIGNAL_REMOVED] = g_signal_new ("removed", type, flags, 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, MODEM_TYPE_CALL);
  signals[SIGNAL_USER_CONNECTION] = g_signal_new ("user-connection", type, flags, 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__BOOLEAN, G_TYPE_NONE, 1, G_TYPE_BOOLEAN);
}

// Sends the address as given: a prefix such as "*31#" is not taken off here, and
// modem_call_split_address can do that beforehand. The callback is mandatory, as the reply handler
// calls it without a test. The returned request may be cancelled, but it stays queued until its
// reply, since the service may have made the call by then.
ModemRequest *
modem_call_request_dial (ModemCallService *self, char const *destination, int clir,
    ModemCallRequestDialReply callback, gpointer user_data)
{
  modem_debug (MODEM_LOG_CALL, "%s: called", G_STRFUNC);
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  g_return_val_if_fail (destination != NULL, NULL);
  g_return_val_if_fail (callback != NULL, NULL);
  modem_message (MODEM_LOG_CALL, "trying to create call to \"%s\"", destination);
  // These values match the ones modem_call_split_address returns: "#31#" gives 1, sent as
  // "enabled", and "*31#" gives 2, sent as "disabled". Other values send an empty string.
  char const *clir_text = clir == 1 ? "enabled" : clir == 2 ? "disabled" : "";
  DBusGProxy *proxy = modem_oface_dbus_proxy (MODEM_OFACE (self));
  ModemRequest *request = _modem_request_new (self, proxy, G_CALLBACK (callback), user_data);
  MODEM_REQUEST_BEGIN (request, proxy, "Dial", modem_call_request_dial_reply, G_TYPE_STRING, destination,
      G_TYPE_STRING, clir_text, G_TYPE_INVALID);
  modem_request_add_cancel_notify (request, mark_dial_canceled);
  modem_request_add_qdata_full (request, call_destination_quark (), g_strdup (destination), g_free);
  g_queue_push_tail (&self->priv->dial_queue, request);
  return request;
}

// Without a callback no reply is awaited and NULL is returned; the members are then not marked by
// reply_to_create_multiparty.
ModemRequest *
modem_call_request_conference (ModemCallService *self, ModemCallServiceReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  DBusGProxy *proxy = modem_oface_dbus_proxy (MODEM_OFACE (self));
  if (callback == nullptr)
    {
      dbus_g_proxy_call_no_reply (proxy, "CreateMultiparty", G_TYPE_INVALID);
      return nullptr;
    }
  ModemRequest *request = _modem_request_new (self, proxy, G_CALLBACK (callback), user_data);
  MODEM_REQUEST_BEGIN (request, proxy, "CreateMultiparty", reply_to_create_multiparty, G_TYPE_INVALID);
  return request;
}

ModemRequest *
modem_call_request_hangup_conference (
    ModemCallService *self, ModemCallServiceReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  return _modem_request_void (self, modem_oface_dbus_proxy (MODEM_OFACE (self)), "HangupMultiparty",
      G_CALLBACK (callback), user_data);
}

ModemRequest *
modem_call_service_swap_calls (ModemCallService *self, ModemCallServiceReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  modem_debug (MODEM_LOG_CALL, "%s: %s.%s", G_STRFUNC, "org.ofono.VoiceCallManager", "SwapCalls");
  return _modem_request_void (
      self, modem_oface_dbus_proxy (MODEM_OFACE (self)), "SwapCalls", G_CALLBACK (callback), user_data);
}

// Announces the known calls again, for an application that starts listening after they were found.
// Direction, not state, picks the signal: an answered call that came in is announced as "incoming"
// although it is active. Calls that are over are skipped.
void
modem_call_service_resume (ModemCallService *self)
{
  g_return_if_fail (is_connected_service (self));
  modem_debug (MODEM_LOG_CALL, "%s: enter", G_STRFUNC);
  // Works on a copy of the list, since the handlers called below may add calls to the table or
  // remove them.
  ModemCall **calls = modem_call_service_get_calls (self);
  for (ModemCall **c = calls; *c; c++)
    {
      ModemCall *call = *c;
      guint state = 0;
      char *remote = nullptr;
      gboolean terminating = FALSE;
      g_object_get (call, "state", &state, "remote", &remote, "terminating", &terminating, nullptr);
      if (state == MODEM_CALL_STATE_INVALID || state == MODEM_CALL_STATE_DISCONNECTED)
        {
          g_free (remote);
          continue;
        }
      char const *name = modem_call_get_state_name (int (state));
      if (terminating)
        {
          modem_message (
              MODEM_LOG_CALL, "incoming [with state %s] call from \"%s\"", name, remote ? remote : "");
          modem_debug (MODEM_LOG_CALL, "%s: emit \"incoming\" (%s)", G_STRFUNC, modem_call_get_name (call));
          g_signal_emit (self, signals[SIGNAL_INCOMING], 0, call, remote);
        }
      else
        {
          modem_message (
              MODEM_LOG_CALL, "created [with state %s] call to \"%s\"", name, remote ? remote : "");
          modem_debug (MODEM_LOG_CALL, "%s: emit \"created\" (%s)", G_STRFUNC, modem_call_get_name (call));
          g_signal_emit (self, signals[SIGNAL_CREATED], 0, call, remote);
        }
      // Follows the announcement, so a handler that connects to the call while it is being
      // announced also receives its present state.
      g_signal_emit_by_name (call, "state", state);
      g_free (remote);
    }
  g_free (calls);
}

// The call is borrowed from the table; take a reference to keep it beyond its removal.
ModemCall *
modem_call_service_get_call (ModemCallService *self, char const *object_path)
{
  g_return_val_if_fail (MODEM_IS_CALL_SERVICE (self), NULL);
  g_return_val_if_fail (object_path != NULL, NULL);
  return static_cast<ModemCall *> (g_hash_table_lookup (self->priv->calls, object_path));
}

// The extra zeroed slot ends the array, so with no calls the result is an array holding just NULL.
// The caller frees the array but owns no reference to the calls, which come in no particular
// order.
ModemCall **
modem_call_service_get_calls (ModemCallService *self)
{
  g_return_val_if_fail (MODEM_IS_CALL_SERVICE (self), NULL);
  auto **list = g_new0 (ModemCall *, g_hash_table_size (self->priv->calls) + 1);
  GHashTableIter iter;
  gpointer value;
  size_t i = 0;
  g_hash_table_iter_init (&iter, self->priv->calls);
  while (g_hash_table_iter_next (&iter, nullptr, &value))
    list[i++] = MODEM_CALL (value);
  return list;
}

// The list is not the caller's to free, and one that came from the modem lasts only until the
// property is set again or the service is finalized.
char const *const *
modem_call_get_emergency_numbers (ModemCallService *service)
{
  if (MODEM_IS_CALL_SERVICE (service) && service->priv->emergency_numbers)
    return service->priv->emergency_numbers;
  return builtin_emergency_numbers;
}

// Has three outcomes, which read_address tells apart by pointer. A well-formed URN returns the
// address itself, a bad sub-service returns the static general URN, and everything else returns
// NULL. Thus "urn:service:sos.fire" comes back as it is, "urn:service:sos.fire." becomes
// "urn:service:sos" because its last label is empty, and "urn:service:sosx" gives NULL. The prefix
// is compared without regard to case.
char const *
modem_call_get_valid_emergency_urn (char const *address)
{
  static char const sos[] = "urn:service:sos";
  size_t const n = sizeof sos - 1;
  if (address == nullptr || g_ascii_strncasecmp (address, sos, n) != 0 || strlen (address) < n)
    return nullptr;
  char const *rest = address + n;
  if (*rest == '\0')
    return address;
  if (*rest != '.')
    return nullptr;
  rest++;
  // One or more labels of letters, digits and "-", separated by single
  // dots, none empty, none beginning or ending with "-".
  bool valid = true;
  while (valid)
    {
      char const *start = rest;
      while (g_ascii_isalnum (*rest) || *rest == '-')
        rest++;
      // The empty-label test comes first, so the two tests for "-" look at characters of a real
      // label.
      if (rest == start || *start == '-' || rest[-1] == '-')
        valid = false;
      else if (*rest == '.')
        rest++;
      else if (*rest == '\0')
        break;
      else
        valid = false;
    }
  return valid ? address : sos;
}

// Returns the URN to use for an emergency destination, or NULL for an ordinary one. The result is
// either the destination pointer itself or a static string, so it must not be freed.
char const *
modem_call_get_emergency_service (ModemCallService *service, char const *destination)
{
  if (destination == nullptr)
    return nullptr;
  if (char const *urn = modem_call_get_valid_emergency_urn (destination))
    return urn;
  for (char const *const *number = modem_call_get_emergency_numbers (service); number && *number; number++)
    {
      // The whole number must match, optionally followed by a pause character: with "112" in the
      // list, "112" and "112p1" match but "1123" does not. An empty entry would be a prefix of
      // everything, so it is skipped.
      size_t len = strlen (*number);
      if (len == 0 || strncmp (destination, *number, len) != 0)
        continue;
      char next = destination[len];
      if (next == '\0' || next == 'p' || next == 'w')
        return "urn:service:sos";
    }
  return nullptr;
}

namespace {

// An address as the dial rules read it: the first rule it breaks (NULL
// when it is valid) and its parts, which splitting hands on.
struct AddressParts {
  // Points to a string literal, so it stays valid after the structure is gone.
  char const *problem = nullptr;
  // The emergency service URN it dials, or NULL for a number.
  char const *urn = nullptr;
  // The identity choice of a *31# (2) or #31# (1) prefix, 0 without one.
  int clir = 0;
  // The number (number_length bytes) and what follows it.
  char const *number = nullptr;
  // Counts a leading "+": for "+5551234" it is 8. Like dial, number points into the caller's
  // address, so both last no longer than that string.
  size_t number_length = 0;
  char const *dial = nullptr;
};

// Splits and judges in one pass, filling in the parts even when a rule is broken. "*31#5551234p12"
// gives clir 2, number "5551234" and dial "p12", with no problem.
AddressParts
read_address (char const *address)
{
  static char const sos[] = "urn:service:sos";
  AddressParts a;
  if (address == nullptr)
    {
      a.problem = "no destination";
      return a;
    }
  a.urn = modem_call_get_valid_emergency_urn (address);
  if (a.urn != nullptr || g_ascii_strncasecmp (address, sos, sizeof sos - 1) == 0)
    {
      // Only a well-formed URN is dialled as it is written; a malformed
      // sub-service would be dialled as the general emergency service.
      if (a.urn != address)
        a.problem = "invalid service urn";
      // Text that merely begins like the URN has no urn here. It goes on so that number and dial
      // get set for splitting, and keeps the problem noted above.
      if (a.urn != nullptr)
        return a;
    }
  char const *s = address;
  if (g_str_has_prefix (s, "*31#"))
    {
      a.clir = 2;
      s += 4;
    }
  else if (g_str_has_prefix (s, "#31#"))
    {
      a.clir = 1;
      s += 4;
    }
  a.number = s;
  char const *digits = *s == '+' ? s + 1 : s;
  // The "+" is left out of the run, so the limit of 20 below applies to the characters after it.
  size_t run = strspn (digits, "0123456789abc*#");
  a.dial = digits + run;
  a.number_length = size_t (a.dial - s);
  if (a.problem != nullptr)
    return a;
  // Nothing after the prefix or "+" is "too short"; a first character outside the set is "not a
  // phone number". A number ending in "#", such as "*100#", is refused as a service code.
  if (run == 0)
    a.problem = digits[0] == '\0' ? "too short" : "not a phone number";
  else if (run > 20)
    a.problem = "too long";
  else if (digits[run - 1] == '#')
    a.problem = "invalid service code";
  else
    {
      // The run above stopped at the first character outside its set, so a valid rest begins with
      // a pause letter. "5551234p12" passes, "5551234p" fails because nothing follows the pause,
      // "5551234p1x" is an invalid dial string and "5551234x" an invalid address.
      size_t dial_run = strspn (a.dial, "0123456789abc*#pwPW");
      if (a.dial[dial_run] != '\0')
        a.problem = dial_run > 0 ? "invalid dial string" : "invalid address";
      else if (dial_run == 1)
        a.problem = "invalid dial string";
    }
  return a;
}

} // namespace

gboolean
modem_call_is_valid_address (char const *address)
{
  return read_address (address).problem == nullptr;
}

gboolean
modem_call_validate_address (char const *address, GError **error)
{
  char const *problem = read_address (address).problem;
  if (problem == nullptr)
    return TRUE;
  g_set_error_literal (error, MODEM_CALL_ERRORS, MODEM_CALL_ERROR_INVALID_ADDRESS, problem);
  return FALSE;
}

// Does not report broken rules: "555x" is split into "555" and "x", so validate the address first
// if that matters. The caller frees both strings; the dial string is NULL when nothing follows the
// number.
void
modem_call_split_address (
    char const *address, char **return_address, char **return_dialstring, int *return_clir)
{
  g_return_if_fail (address != NULL);
  g_return_if_fail (return_address != NULL);
  g_return_if_fail (return_dialstring != NULL);
  g_return_if_fail (return_clir);
  AddressParts a = read_address (address);
  // A URN has neither a dial string nor an identity choice. For a malformed sub-service the
  // general emergency URN is returned instead of the text given.
  if (a.urn != nullptr)
    {
      *return_address = g_strdup (a.urn);
      *return_dialstring = nullptr;
      *return_clir = 0;
      return;
    }
  *return_address = g_strndup (a.number, a.number_length);
  *return_dialstring = *a.dial != '\0' ? g_strdup (a.dial) : nullptr;
  *return_clir = a.clir;
}
