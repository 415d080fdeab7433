// One voice call: its mirrored state, the requests that act on it, the
// texts of call errors and the event tones for call states and errors.
#include "private.h"

#include <initializer_list>

#include <cstring>

struct _ModemCallPrivate {
  ModemCallService *service;
  char *ofono_state;
  guint8 state;
  guint8 causetype;
  guint8 cause;
  gboolean originating;
  gboolean terminating;
  gboolean onhold;
  gboolean multiparty;
  char *emergency;
  char *remote;
  char *start_time;
  gpointer handler;
  gulong state_handler;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModemCall, modem_call, MODEM_TYPE_OFACE)

enum {
  PROP_NONE,
  PROP_CALL_SERVICE,
  PROP_OFONO_STATE,
  PROP_STATE,
  PROP_CAUSETYPE,
  PROP_CAUSE,
  PROP_ORIGINATING,
  PROP_TERMINATING,
  PROP_EMERGENCY,
  PROP_ONHOLD,
  PROP_MULTIPARTY,
  PROP_REMOTE,
  PROP_START_TIME,
};

enum {
  SIGNAL_STATE,
  SIGNAL_WAITING,
  SIGNAL_EMERGENCY,
  SIGNAL_TERMINATED,
  SIGNAL_ON_HOLD,
  SIGNAL_FORWARDED,
  SIGNAL_DIALSTRING,
  SIGNAL_DTMF_TONE,
  N_SIGNALS
};

static guint signals[N_SIGNALS];

namespace {

struct CauseText {
  guint cause;
  char const *text;
  char const *suffix;
};

static CauseText const network_causes[] = {
  { 1, "Unassigned Number", " Error" },
  { 3, "No Route To Destination", " Error" },
  { 6, "Channel Unacceptable", " Error" },
  { 8, "Operator Determined Barring", " Error" },
  { 16, "Normal Call Clearing", nullptr },
  { 17, "User Busy", nullptr },
  { 18, "No User Response", " Error" },
  { 19, "Alert No Answer", " Error" },
  { 21, "Call Rejected", " Error" },
  { 22, "Number Changed", " Error" },
  { 26, "Non-Selected Clearing", " Error" },
  { 27, "Destination Out Of Order", " Error" },
  { 28, "Invalid Number", " Error" },
  { 29, "Facility Rejected", " Error" },
  { 30, "Response To Status", nullptr },
  { 31, "Unspecified Normal", nullptr },
  { 34, "No Channel Available", " Error" },
  { 38, "Network Out Of Order", " Error" },
  { 41, "Temporary Failure", nullptr },
  { 42, "Congestion", " Error" },
  { 43, "Access Information Discarded", " Error" },
  { 44, "Channel Not Available", " Error" },
  { 47, "Resources Not Available", " Error" },
  { 49, "QoS Not Available", " Error" },
  { 50, "Requested Facility Not Subscribed", " Error" },
  { 55, "Incoming Calls Barred Within CUG", " Error" },
  { 57, "Bearer Capability Unauthorized", " Error" },
  { 58, "Bearer Capability Not Available", " Error" },
  { 63, "Service Not Available", " Error" },
  { 65, "Bearer Not Implemented", " Error" },
  { 68, "ACM Max", " Error" },
  { 69, "Facility Not Implemented", " Error" },
  { 70, "Only Restricted DI Bearer Capability", " Error" },
  { 79, "Service Not Implemented", " Error" },
  { 81, "Invalid Transaction Identifier", " Error" },
  { 87, "Not In CUG", " Error" },
  { 88, "Incompatible Destination", " Error" },
  { 91, "Invalid Transit Net Selected", " Error" },
  { 95, "Semantical", " Error" },
  { 96, "Invalid Mandatory Information", " Error" },
  { 97, "Message Type Non-Existent", " Error" },
  { 98, "Message Type Incompatible", " Error" },
  { 99, "Information Element Non-Existent", " Error" },
  { 100, "Conditional Information Element", " Error" },
  { 101, "Incompatible Message", " Error" },
  { 102, "Timer Expiry", " Error" },
  { 111, "Protocol", " Error" },
  { 127, "Error Cause Not Known Because of Interworking", nullptr },
};

static CauseText const call_causes[] = {
  { 1, "No Call", " Error" },
  { 2, "Release By User", nullptr },
  { 3, "Busy User Request", " Error" },
  { 4, "Request", " Error" },
  { 5, "Call Active", " Error" },
  { 6, "No Call Active", " Error" },
  { 7, "Invalid Call Mode", " Error" },
  { 8, "Too Long Address", " Error" },
  { 9, "Invalid Address", " Error" },
  { 10, "Emergency", " Error" },
  { 11, "No Service", " Error" },
  { 12, "No Coverage", " Error" },
  { 13, "Code Required", " Error" },
  { 14, "Not Allowed", " Error" },
  { 15, "DTMF Error", " Error" },
  { 16, "Channel Loss", " Error" },
  { 17, "FDN Not Ok", " Error" },
  { 18, "Blacklist Blocked", " Error" },
  { 19, "Blacklist Delayed", " Error" },
  { 20, "Emergency Failure", " Error" },
  { 21, "No SIM", " Error" },
  { 22, "DTMF Send Ongoing", " Error" },
  { 23, "CS Inactive", " Error" },
  { 24, "Not Ready", " Error" },
  { 25, "Incompatible Dest", " Error" },
};

char const *const state_names[] = {
  "INVALID",
  "DIALING",
  "ALERTING",
  "INCOMING",
  "WAITING",
  "ACTIVE",
  "HELD",
  "DISCONNECTED",
};

char const *const ofono_states[] = {
  nullptr,
  "dialing",
  "alerting",
  "incoming",
  "waiting",
  "active",
  "held",
  "disconnected",
};

DBusGProxy *
manager_proxy (ModemCall *self)
{
  ModemCallService *service = self->priv->service;
  return service ? modem_oface_dbus_proxy (MODEM_OFACE (service)) : nullptr;
}

void
on_notify_ofono_state (GObject *object, GParamSpec *, gpointer)
{
  auto *self = MODEM_CALL (object);
  modem_debug (MODEM_LOG_CALL, "%s: enter with \"%s\"", G_STRFUNC,
      self->priv->ofono_state ? self->priv->ofono_state : "(null)");
  ModemCallState state = modem_call_state_from_ofono_state (self->priv->ofono_state);
  if (state != self->priv->state)
    {
      g_object_set (self, "state", static_cast<guint> (state), nullptr);
      g_signal_emit (self, signals[SIGNAL_STATE], 0, static_cast<guint> (state));
    }
}

void
call_connect (ModemOface *oface)
{
  auto *self = MODEM_CALL (oface);
  modem_oface_connect_properties (oface, FALSE);
  if (self->priv->state_handler == 0)
    self->priv->state_handler
        = g_signal_connect (self, "notify::ofono-state", G_CALLBACK (on_notify_ofono_state), nullptr);
}

void
call_connected (ModemOface *oface)
{
  on_notify_ofono_state (G_OBJECT (oface), nullptr, nullptr);
}

void
call_disconnect (ModemOface *oface)
{
  auto *self = MODEM_CALL (oface);
  if (self->priv->state_handler)
    g_signal_handler_disconnect (self, self->priv->state_handler);
  self->priv->state_handler = 0;
  modem_oface_disconnect_properties (oface);
}

void
reply_to_private_chat (DBusGProxy *proxy, DBusGProxyCall *call, gpointer data)
{
  auto *request = static_cast<ModemRequest *> (data);
  GPtrArray *paths = nullptr;
  GError *error = nullptr;
  if (!dbus_g_proxy_end_call (proxy, call, &error, MODEM_TYPE_DBUS_AO, &paths, G_TYPE_INVALID))
    paths = nullptr;
  modem_error_fix (&error);
  if (paths)
    {
      for (guint i = 0; i < paths->len; i++)
        modem_debug (MODEM_LOG_CALL, "%s: Calls in conf after split %u/%u: %s\n", G_STRFUNC, i + 1,
            paths->len, static_cast<char const *> (g_ptr_array_index (paths, i)));
      g_boxed_free (MODEM_TYPE_DBUS_AO, paths);
    }
  auto callback = reinterpret_cast<ModemCallReply> (_modem_request_callback (request));
  callback (MODEM_CALL (_modem_request_source (request)), request, error, _modem_request_user_data (request));
  g_clear_error (&error);
}

void
reply_to_stop_tones (DBusGProxy *proxy, DBusGProxyCall *call, gpointer data)
{
  auto *request = static_cast<ModemRequest *> (data);
  char *stopped = nullptr;
  GError *error = nullptr;
  if (!dbus_g_proxy_end_call (proxy, call, &error, G_TYPE_STRING, &stopped, G_TYPE_INVALID))
    stopped = nullptr;
  g_free (stopped);
  modem_error_fix (&error);
  if (error)
    modem_debug (MODEM_LOG_CALL, "%s: got %s (%d@%s)", G_STRFUNC, error->message, error->code,
        g_quark_to_string (error->domain));
  auto callback = reinterpret_cast<ModemCallReply> (_modem_request_callback (request));
  callback (MODEM_CALL (_modem_request_source (request)), request, error, _modem_request_user_data (request));
  g_clear_error (&error);
}

// Sends SendTones with TONES on the call manager.
ModemRequest *
send_tones (ModemCall *self, char const *tones, ModemCallReply callback, gpointer user_data)
{
  DBusGProxy *proxy = manager_proxy (self);
  if (proxy == nullptr)
    return nullptr;
  modem_debug (MODEM_LOG_CALL, "%s: %s.%s (%s)", G_STRFUNC, "org.ofono.VoiceCallManager", "SendTones", tones);
  if (callback == nullptr)
    {
      dbus_g_proxy_call_no_reply (proxy, "SendTones", G_TYPE_STRING, tones, G_TYPE_INVALID);
      return nullptr;
    }
  ModemRequest *request = _modem_request_new (self, proxy, G_CALLBACK (callback), user_data);
  MODEM_REQUEST_BEGIN (
      request, proxy, "SendTones", _modem_void_reply_fixed, G_TYPE_STRING, tones, G_TYPE_INVALID);
  return request;
}

} // namespace

static void
modem_call_init (ModemCall *self)
{
  self->priv = static_cast<ModemCallPrivate *> (modem_call_get_instance_private (self));
}

static void
modem_call_constructed (GObject *object)
{
  G_OBJECT_CLASS (modem_call_parent_class)->constructed (object);
  modem_debug (MODEM_LOG_CALL, "%s: ModemCall for %s on %s", G_STRFUNC,
      modem_oface_object_path (MODEM_OFACE (object)), "org.ofono.VoiceCall");
}

static void
modem_call_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  ModemCallPrivate *priv = MODEM_CALL (object)->priv;
  switch (id)
    {
    case PROP_CALL_SERVICE:
      g_value_set_object (value, priv->service);
      break;
    case PROP_OFONO_STATE:
      g_value_set_string (value, priv->ofono_state);
      break;
    case PROP_STATE:
      g_value_set_uint (value, priv->state);
      break;
    case PROP_CAUSETYPE:
      g_value_set_uint (value, priv->causetype);
      break;
    case PROP_CAUSE:
      g_value_set_uint (value, priv->cause);
      break;
    case PROP_ORIGINATING:
      g_value_set_boolean (value, priv->originating);
      break;
    case PROP_TERMINATING:
      g_value_set_boolean (value, priv->terminating);
      break;
    case PROP_EMERGENCY:
      g_value_set_string (value, priv->emergency);
      break;
    case PROP_ONHOLD:
      g_value_set_boolean (value, priv->onhold);
      break;
    case PROP_MULTIPARTY:
      g_value_set_boolean (value, priv->multiparty);
      break;
    case PROP_REMOTE:
      g_value_set_string (value, priv->remote);
      break;
    case PROP_START_TIME:
      g_value_set_string (value, priv->start_time);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
replace_string (char **field, GValue const *value)
{
  g_free (*field);
  *field = g_value_dup_string (value);
}

static void
modem_call_set_property (GObject *object, guint id, GValue const *value, GParamSpec *pspec)
{
  auto *self = MODEM_CALL (object);
  ModemCallPrivate *priv = self->priv;
  switch (id)
    {
    case PROP_CALL_SERVICE:
      if (priv->service)
        g_object_remove_weak_pointer (
            G_OBJECT (priv->service), reinterpret_cast<gpointer *> (&priv->service));
      priv->service = static_cast<ModemCallService *> (g_value_get_object (value));
      // The manager owns the call; a weak pointer notices if it goes first.
      if (priv->service)
        g_object_add_weak_pointer (G_OBJECT (priv->service), reinterpret_cast<gpointer *> (&priv->service));
      break;
    case PROP_OFONO_STATE:
      replace_string (&priv->ofono_state, value);
      break;
    case PROP_STATE:
      priv->state = static_cast<guint8> (g_value_get_uint (value));
      break;
    case PROP_CAUSETYPE:
      priv->causetype = static_cast<guint8> (g_value_get_uint (value));
      break;
    case PROP_CAUSE:
      priv->cause = static_cast<guint8> (g_value_get_uint (value));
      break;
    case PROP_ORIGINATING:
      priv->originating = g_value_get_boolean (value);
      if (priv->originating)
        priv->terminating = FALSE;
      break;
    case PROP_TERMINATING:
      priv->terminating = g_value_get_boolean (value);
      if (priv->terminating)
        priv->originating = FALSE;
      break;
    case PROP_EMERGENCY:
      replace_string (&priv->emergency, value);
      break;
    case PROP_ONHOLD:
      priv->onhold = g_value_get_boolean (value);
      break;
    case PROP_MULTIPARTY:
      priv->multiparty = g_value_get_boolean (value);
      break;
    case PROP_REMOTE:
      replace_string (&priv->remote, value);
      break;
    case PROP_START_TIME:
      replace_string (&priv->start_time, value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_call_finalize (GObject *object)
{
  ModemCallPrivate *priv = MODEM_CALL (object)->priv;
  if (priv->service)
    g_object_remove_weak_pointer (G_OBJECT (priv->service), reinterpret_cast<gpointer *> (&priv->service));
  for (char *s : { priv->ofono_state, priv->emergency, priv->remote, priv->start_time })
    g_free (s);
  G_OBJECT_CLASS (modem_call_parent_class)->finalize (object);
}

static void
modem_call_class_init (ModemCallClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  ModemOfaceClass *oface_class = MODEM_OFACE_CLASS (klass);
  object_class->constructed = modem_call_constructed;
  object_class->get_property = modem_call_get_property;
  object_class->set_property = modem_call_set_property;
  object_class->finalize = modem_call_finalize;
  oface_class->interface = "org.ofono.VoiceCall";
  oface_class->connect = call_connect;
  oface_class->connected = call_connected;
  oface_class->disconnect = call_disconnect;
  oface_class->property_mapper = modem_call_property_mapper;

  auto rw = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_CALL_SERVICE,
      g_param_spec_object ("call-service", "Call service", "The voice call manager of the call",
          MODEM_TYPE_CALL_SERVICE, GParamFlags (rw | G_PARAM_CONSTRUCT_ONLY)));
  g_object_class_install_property (object_class, PROP_OFONO_STATE,
      g_param_spec_string ("ofono-state", "oFono state", "oFono's state text", nullptr, rw));
  g_object_class_install_property (
      object_class, PROP_STATE, g_param_spec_uint ("state", "State", "Call state", 0, 7, 0, rw));
  g_object_class_install_property (object_class, PROP_CAUSETYPE,
      g_param_spec_uint ("causetype", "Cause type", "Source of the latest state transition", 0, 0, 0, rw));
  g_object_class_install_property (object_class, PROP_CAUSE,
      g_param_spec_uint ("cause", "Cause", "Cause of the latest state transition", 0, 255, 0, rw));
  g_object_class_install_property (object_class, PROP_ORIGINATING,
      g_param_spec_boolean ("originating", "Originating", "The terminal placed the call", FALSE, rw));
  g_object_class_install_property (object_class, PROP_TERMINATING,
      g_param_spec_boolean ("terminating", "Terminating", "The terminal received the call", FALSE, rw));
  g_object_class_install_property (object_class, PROP_EMERGENCY,
      g_param_spec_string ("emergency", "Emergency service", "Emergency service of the call", nullptr, rw));
  g_object_class_install_property (object_class, PROP_ONHOLD,
      g_param_spec_boolean ("onhold", "On hold", "The remote party has put the call on hold", FALSE, rw));
  g_object_class_install_property (object_class, PROP_MULTIPARTY,
      g_param_spec_boolean ("multiparty", "Multiparty", "The call is a conference member", FALSE, rw));
  g_object_class_install_property (object_class, PROP_REMOTE,
      g_param_spec_string ("remote", "Remote party", "Remote party address", nullptr, rw));
  g_object_class_install_property (object_class, PROP_START_TIME,
      g_param_spec_string ("start-time", "Start time", "Time the call started", nullptr, rw));

  auto flags = GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED);
  GType type = G_OBJECT_CLASS_TYPE (klass);
  signals[SIGNAL_STATE] = g_signal_new (
      "state", type, flags, 0, nullptr, nullptr, g_cclosure_marshal_VOID__UINT, G_TYPE_NONE, 1, G_TYPE_UINT);
  signals[SIGNAL_WAITING] = g_signal_new (
      "waiting", type, flags, 0, nullptr, nullptr, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  signals[SIGNAL_EMERGENCY] = g_signal_new ("emergency", type, flags, 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__STRING, G_TYPE_NONE, 1, G_TYPE_STRING);
  signals[SIGNAL_TERMINATED] = g_signal_new (
      "terminated", type, flags, 0, nullptr, nullptr, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  signals[SIGNAL_ON_HOLD] = g_signal_new ("on-hold", type, flags, 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__BOOLEAN, G_TYPE_NONE, 1, G_TYPE_BOOLEAN);
  signals[SIGNAL_FORWARDED] = g_signal_new (
      "forwarded", type, flags, 0, nullptr, nullptr, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  signals[SIGNAL_DIALSTRING] = g_signal_new ("dialstring", type, flags, 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__STRING, G_TYPE_NONE, 1, G_TYPE_STRING);
  signals[SIGNAL_DTMF_TONE] = g_signal_new ("dtmf-tone", type, flags, 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__INT, G_TYPE_NONE, 1, G_TYPE_INT);
}

char const *
modem_call_property_mapper (char const *name)
{
  static struct {
    char const *dbus, *property;
  } const map[] = {
    { "LineIdentification", "remote" },
    { "Multiparty", "multiparty" },
    { "State", "ofono-state" },
    { "StartTime", "start-time" },
  };
  if (name == nullptr)
    return nullptr;
  for (auto const &m : map)
    if (strcmp (name, m.dbus) == 0)
      return m.property;
  return nullptr;
}

char const *
modem_call_get_name (ModemCall const *call)
{
  if (call == nullptr)
    return "<nil>";
  char const *path = modem_call_get_path (call);
  char const *slash = path ? strrchr (path, '/') : nullptr;
  return slash ? slash + 1 : "<invalid>";
}

char const *
modem_call_get_path (ModemCall const *call)
{
  if (!MODEM_IS_CALL (call))
    return nullptr;
  return modem_oface_object_path (MODEM_OFACE (call));
}

gboolean
modem_call_has_path (ModemCall const *call, char const *path)
{
  char const *own = modem_call_get_path (call);
  return own && path && strcmp (own, path) == 0;
}

ModemCallState
modem_call_get_state (ModemCall const *call)
{
  return MODEM_IS_CALL (call) ? ModemCallState (call->priv->state) : MODEM_CALL_STATE_INVALID;
}

char const *
modem_call_get_state_name (int state)
{
  if (state >= 0 && state < int (G_N_ELEMENTS (state_names)))
    return state_names[state];
  return "UNKNOWN";
}

ModemCallState
modem_call_state_from_ofono_state (char const *text)
{
  if (text)
    for (guint i = 1; i < G_N_ELEMENTS (ofono_states); i++)
      if (strcmp (text, ofono_states[i]) == 0)
        return ModemCallState (i);
  return MODEM_CALL_STATE_INVALID;
}

gboolean
modem_call_is_member (ModemCall const *call)
{
  return MODEM_IS_CALL (call) && call->priv->multiparty;
}

gboolean
modem_call_is_originating (ModemCall const *call)
{
  return MODEM_IS_CALL (call) && call->priv->originating;
}

gboolean
modem_call_is_terminating (ModemCall const *call)
{
  return MODEM_IS_CALL (call) && call->priv->terminating;
}

gboolean
modem_call_is_active (ModemCall const *call)
{
  return modem_call_get_state (call) == MODEM_CALL_STATE_ACTIVE;
}

gboolean
modem_call_is_held (ModemCall const *call)
{
  return modem_call_get_state (call) == MODEM_CALL_STATE_HELD;
}

gboolean
modem_call_can_join (ModemCall const *call)
{
  ModemCallState state = modem_call_get_state (call);
  return state == MODEM_CALL_STATE_ACTIVE || state == MODEM_CALL_STATE_HELD;
}

gboolean
modem_call_try_set_handler (ModemCall *call, gpointer handler)
{
  if (!MODEM_IS_CALL (call))
    return FALSE;
  if (handler && call->priv->handler && call->priv->handler != handler)
    return FALSE;
  call->priv->handler = handler;
  return TRUE;
}

void
modem_call_set_handler (ModemCall *call, gpointer handler)
{
  gboolean success = modem_call_try_set_handler (call, handler);
  g_assert (success);
}

gpointer
modem_call_get_handler (ModemCall const *call)
{
  return MODEM_IS_CALL (call) ? call->priv->handler : nullptr;
}

ModemRequest *
modem_call_request_answer (ModemCall *self, ModemCallReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  bool waiting = self->priv->state == MODEM_CALL_STATE_WAITING;
  char const *interface = waiting ? "org.ofono.VoiceCallManager" : "org.ofono.VoiceCall";
  char const *method = waiting ? "HoldAndAnswer" : "Answer";
  modem_debug (MODEM_LOG_CALL, "%s: %s.%s (%s)", G_STRFUNC, interface, method, modem_call_get_path (self));
  DBusGProxy *proxy = waiting ? manager_proxy (self) : modem_oface_dbus_proxy (MODEM_OFACE (self));
  return _modem_request_void (self, proxy, method, G_CALLBACK (callback), user_data);
}

ModemRequest *
modem_call_request_release (ModemCall *self, ModemCallReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  modem_debug (MODEM_LOG_CALL, "%s: %s.%s (%s)", G_STRFUNC, "org.ofono.VoiceCall", "Hangup",
      modem_call_get_path (self));
  return _modem_request_void (
      self, modem_oface_dbus_proxy (MODEM_OFACE (self)), "Hangup", G_CALLBACK (callback), user_data);
}

ModemRequest *
modem_call_request_split (ModemCall *self, ModemCallReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  DBusGProxy *proxy = manager_proxy (self);
  char const *path = modem_call_get_path (self);
  if (proxy == nullptr)
    return nullptr;
  modem_debug (
      MODEM_LOG_CALL, "%s: %s.%s (%s)", G_STRFUNC, "org.ofono.VoiceCallManager", "PrivateChat", path);
  if (callback == nullptr)
    {
      dbus_g_proxy_call_no_reply (proxy, "PrivateChat", DBUS_TYPE_G_OBJECT_PATH, path, G_TYPE_INVALID);
      return nullptr;
    }
  ModemRequest *request = _modem_request_new (self, proxy, G_CALLBACK (callback), user_data);
  MODEM_REQUEST_BEGIN (
      request, proxy, "PrivateChat", reply_to_private_chat, DBUS_TYPE_G_OBJECT_PATH, path, G_TYPE_INVALID);
  return request;
}

ModemRequest *
modem_call_request_hold (ModemCall *self, int hold, ModemCallReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  modem_debug (MODEM_LOG_CALL, "%s: ", G_STRFUNC);
  guint state = self->priv->state;
  if ((hold && state == MODEM_CALL_STATE_ACTIVE) || (!hold && state == MODEM_CALL_STATE_HELD))
    {
      modem_debug (MODEM_LOG_CALL, "%s: %s.%s", G_STRFUNC, "org.ofono.VoiceCallManager", "SwapCalls");
      return _modem_request_void (self, manager_proxy (self), "SwapCalls", G_CALLBACK (callback), user_data);
    }
  modem_debug (MODEM_LOG_CALL, "%s: invalid hold request %d in %s state\n", G_STRFUNC, hold,
      self->priv->ofono_state ? self->priv->ofono_state : "(null)");
  return nullptr;
}

ModemRequest *
modem_call_send_dtmf (ModemCall *self, char const *dialstring, ModemCallReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  g_return_val_if_fail (dialstring != NULL, NULL);
  char buffer[256];
  size_t i;
  for (i = 0; dialstring[i]; i++)
    {
      if (i >= sizeof buffer - 1)
        return nullptr;
      char c = dialstring[i];
      if ((c >= '0' && c <= '9') || c == '*' || c == '#')
        buffer[i] = c;
      else if (c >= 'A' && c <= 'D')
        buffer[i] = char (c - 'A' + 'a');
      else if (c >= 'a' && c <= 'd')
        buffer[i] = c;
      else if (c == 'P' || c == 'p')
        buffer[i] = 'p';
      else if (c == 'W' || c == 'w')
        buffer[i] = 'w';
      else
        return nullptr;
    }
  buffer[i] = '\0';
  return send_tones (self, buffer, callback, user_data);
}

ModemRequest *
modem_call_start_dtmf (ModemCall *self, char tone, ModemCallReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  char buffer[2] = { tone, '\0' };
  return send_tones (self, buffer, callback, user_data);
}

ModemRequest *
modem_call_stop_dtmf (ModemCall *self, ModemCallReply callback, gpointer user_data)
{
  g_return_val_if_fail (self != NULL && modem_oface_is_connected (MODEM_OFACE (self)), NULL);
  DBusGProxy *proxy = manager_proxy (self);
  if (proxy == nullptr)
    return nullptr;
  if (callback == nullptr)
    {
      dbus_g_proxy_call_no_reply (proxy, "StopTones", G_TYPE_INVALID);
      return nullptr;
    }
  ModemRequest *request = _modem_request_new (self, proxy, G_CALLBACK (callback), user_data);
  MODEM_REQUEST_BEGIN (request, proxy, "StopTones", reply_to_stop_tones, G_TYPE_INVALID);
  return request;
}

GError *
modem_call_new_error (guint causetype, guint cause, char const *prefix)
{
  GQuark domain = MODEM_CALL_ERRORS;
  int code = MODEM_CALL_ERROR_GENERIC;
  char const *text = nullptr;
  char const *suffix = "";
  char fallback[64];

  CauseText const *table = nullptr;
  size_t n = 0;
  if (cause == 0)
    {
      code = MODEM_CALL_ERROR_NO_ERROR;
      text = "None";
    }
  else if (causetype == 1)
    {
      domain = MODEM_CALL_NET_ERRORS;
      code = MODEM_CALL_NET_ERROR_INTERWORKING;
      table = network_causes;
      n = G_N_ELEMENTS (network_causes);
    }
  else if (causetype == 2 || causetype == 3)
    {
      table = call_causes;
      n = G_N_ELEMENTS (call_causes);
    }
  for (size_t i = 0; i < n; i++)
    if (table[i].cause == cause)
      {
        code = int (cause);
        text = table[i].text;
        suffix = table[i].suffix ? table[i].suffix : "";
        break;
      }
  if (text == nullptr)
    {
      g_snprintf (fallback, sizeof fallback, "Error %u with type %u", cause, causetype);
      text = fallback;
    }
  if (prefix)
    return g_error_new (domain, code, "%s: %s%s", prefix, text, suffix);
  return g_error_new (domain, code, "%s%s", text, suffix);
}

namespace {

// The tone of a network cause from 16 to 58.
int
network_tone (guint cause)
{
  switch (cause)
    {
    case 16:
      return 257;
    case 17:
      return 72;
    case 21:
      return 72;
    case 30:
      return -1;
    case 31:
      return 257;
    case 34:
    case 41:
    case 42:
    case 44:
    case 49:
    case 58:
      return 73;
    default:
      return 74;
    }
}

} // namespace

int
modem_call_event_tone (guint state, guint causetype, guint cause)
{
  switch (state)
    {
    case MODEM_CALL_STATE_DIALING:
    case MODEM_CALL_STATE_INCOMING:
    case MODEM_CALL_STATE_WAITING:
    case MODEM_CALL_STATE_ACTIVE:
      return -2;
    case MODEM_CALL_STATE_ALERTING:
      return 70;
    case MODEM_CALL_STATE_DISCONNECTED:
      if (causetype == 1)
        return cause >= 16 && cause <= 58 ? network_tone (cause) : 74;
      switch (cause)
        {
        case 2:
          return causetype == 2 ? -1 : 257;
        case 3:
          return causetype == 2 ? -1 : 74;
        case 11:
        case 12:
        case 16:
          return 73;
        case 18:
        case 19:
          return 72;
        default:
          return 74;
        }
    default:
      return -1;
    }
}

int
modem_call_error_tone (GError const *error)
{
  if (error == nullptr)
    return -1;
  if (error->domain == MODEM_CALL_NET_ERRORS)
    return error->code >= 16 && error->code <= 58 ? network_tone (guint (error->code)) : 74;
  if (error->domain == MODEM_CALL_ERRORS)
    return modem_call_event_tone (MODEM_CALL_STATE_DISCONNECTED, 3, guint (error->code));
  return 74;
}
