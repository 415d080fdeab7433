// Event tones through the tone-generator service, with the one tone that
// is playing tracked here.
#include "private.h"

// A tone is tracked while current.source is not 0. After a stop, event, volume and duration keep
// their old values, so check source before reading them.
struct _ModemTonesPrivate {
  DBusGProxy *proxy;
  GTimer *timer;
  // Next id to hand out. It skips 0 when it wraps, because 0 means "no tone" as a result and
  // "whichever tone is current" as an argument.
  guint counter;
  int volume;
  struct {
    guint source;
    int event;
    int volume;
    unsigned duration;
    guint timeout;
    ModemTonesStoppedNotify notify;
    gpointer data;
  } current;
  // StopTone calls still waiting for their reply, kept so that dispose can cancel them.
  GQueue stop_requests;
  gboolean user_connection;
  // 0 before dispose, 1 while dispose stops the tone, 2 afterwards. Starting needs 0;
  // modem_tones_stop also accepts 1, because dispose calls it.
  int dispose_has_run;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModemTones, modem_tones, G_TYPE_OBJECT)

enum {
  PROP_NONE,
  PROP_VOLUME,
};

namespace {

GQuark
stop_source_quark ()
{
  return g_quark_from_static_string ("modem-tones-stop-source");
}

void
send_start (ModemTones *self, guint event, int volume, guint duration)
{
  if (self->priv->proxy)
    dbus_g_proxy_call_no_reply (self->priv->proxy, "StartEventTone", G_TYPE_UINT, event, G_TYPE_INT, volume,
        G_TYPE_UINT, duration, G_TYPE_INVALID);
}

// Runs for a good reply, an error and the 5000 ms timeout alike. The error is dropped, so the
// notify is called even if the service refused the stop.
void
reply_to_stop_tone (DBusGProxy *proxy, DBusGProxyCall *call, gpointer data)
{
  auto *request = static_cast<ModemRequest *> (data);
  auto *self = MODEM_TONES (_modem_request_source (request));
  GError *error = nullptr;
  dbus_g_proxy_end_call (proxy, call, &error, G_TYPE_INVALID);
  g_clear_error (&error);
  // Taken out before the notify runs, so that a notify which disposes the object leaves no
  // finished request to be cancelled.
  g_queue_remove (&self->priv->stop_requests, request);
  auto notify = reinterpret_cast<ModemTonesStoppedNotify> (_modem_request_callback (request));
  // The id comes from the request, since current may already describe a newer tone.
  guint source = GPOINTER_TO_UINT (modem_request_get_qdata (request, stop_source_quark ()));
  if (notify)
    notify (self, source, _modem_request_user_data (request));
}

gboolean
on_tone_timeout (gpointer data)
{
  auto *self = MODEM_TONES (data);
  // This source ends by itself through G_SOURCE_REMOVE; with the id still set, modem_tones_stop
  // would remove it a second time.
  self->priv->current.timeout = 0;
  modem_tones_stop (self, 0);
  return G_SOURCE_REMOVE;
}

} // namespace

static void
modem_tones_init (ModemTones *self)
{
  self->priv = static_cast<ModemTonesPrivate *> (modem_tones_get_instance_private (self));
  self->priv->counter = 1;
  self->priv->timer = g_timer_new ();
  g_queue_init (&self->priv->stop_requests);
  // Without a bus the proxy stays null: tones are still tracked and timed, but nothing is sent and
  // no notify is called.
  if (DBusGConnection *bus = _modem_system_bus ())
    self->priv->proxy = dbus_g_proxy_new_for_name (
        bus, "com.Nokia.Telephony.Tones", "/com/Nokia/Telephony/Tones", "com.Nokia.Telephony.Tones");
}

static void
modem_tones_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_VOLUME:
      g_value_set_int (value, MODEM_TONES (object)->priv->volume);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_tones_set_property (GObject *object, guint id, GValue const *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_VOLUME:
      MODEM_TONES (object)->priv->volume = g_value_get_int (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_tones_dispose (GObject *object)
{
  auto *self = MODEM_TONES (object);
  ModemTonesPrivate *priv = self->priv;
  if (priv->dispose_has_run == 0)
    {
      // Stage 1 refuses new tones but lets the stop below through. That stop may queue one more
      // request, which the loop then cancels with the rest.
      priv->dispose_has_run = 1;
      modem_tones_stop (self, 0);
      priv->dispose_has_run = 2;
      while (!g_queue_is_empty (&priv->stop_requests))
        modem_request_cancel (static_cast<ModemRequest *> (g_queue_pop_head (&priv->stop_requests)));
      if (priv->proxy)
        g_object_run_dispose (G_OBJECT (priv->proxy));
    }
  G_OBJECT_CLASS (modem_tones_parent_class)->dispose (object);
}

static void
modem_tones_finalize (GObject *object)
{
  ModemTonesPrivate *priv = MODEM_TONES (object)->priv;
  // Dispose only shut the proxy down; the reference is given up here.
  g_clear_object (&priv->proxy);
  g_timer_destroy (priv->timer);
  G_OBJECT_CLASS (modem_tones_parent_class)->finalize (object);
}

static void
modem_tones_class_init (ModemTonesClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = modem_tones_get_property;
  object_class->set_property = modem_tones_set_property;
  object_class->dispose = modem_tones_dispose;
  object_class->finalize = modem_tones_finalize;
  // G_PARAM_CONSTRUCT makes GObject set -9 while the object is built, so modem_tones_init needs no
  // default for the volume.
  g_object_class_install_property (object_class, PROP_VOLUME,
      g_param_spec_int ("volume", "Volume", "Base power level of the tones in dBm0", -63, 0, -9,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
}

// Stops the current tone, then tracks the new one and returns its id. A negative event does no
// more than the stop and returns 0.
guint
modem_tones_start_full (ModemTones *self, int event, int volume, unsigned duration,
    ModemTonesStoppedNotify notify, gpointer user_data)
{
  g_return_val_if_fail (MODEM_IS_TONES (self), 0);
  ModemTonesPrivate *priv = self->priv;
  g_return_val_if_fail (!priv->dispose_has_run, 0);

  modem_tones_stop (self, 0);
  if (event < 0)
    return 0;

  // The volume is relative to the base: with the default of -9, 4 gives -5, -60 gives -63 and 20
  // gives 0.
  volume = CLAMP (volume + priv->volume, -63, 0);
  guint source = priv->counter++;
  if (priv->counter == 0)
    priv->counter = 1;
  // A duration of 0 would set no timer, so for event 257 it becomes 1200 as well.
  if (event == 257 && (duration == 0 || duration > 1200))
    duration = 1200;

  priv->current.source = source;
  priv->current.event = event;
  priv->current.volume = volume;
  priv->current.duration = duration;
  if (duration)
    priv->current.timeout = g_timeout_add (duration, on_tone_timeout, self);
  priv->current.notify = notify;
  priv->current.data = user_data;
  g_timer_start (priv->timer);

  // Events 16 to 255 are held back during a user connection. They still get an id and a timer, so
  // that modem_tones_user_connection can send what is left later.
  bool muted = priv->user_connection && event >= 16 && event <= 255;
  modem_debug (MODEM_LOG_AUDIO, "%s: %scalling StartEventTone(%u, %d, %u) with %u", G_STRFUNC,
      muted ? "not " : "", guint (event), volume, duration, source);
  if (!muted)
    send_start (self, guint (event), volume, duration);
  return source;
}

guint
modem_tones_start (ModemTones *self, int event, unsigned duration)
{
  return modem_tones_start_full (self, event, 0, duration, nullptr, nullptr);
}

// Forgets the current tone if SOURCE is 0 or its id; an old id cannot stop a newer tone. StopTone
// goes out from here only if there is a notify waiting for the reply.
void
modem_tones_stop (ModemTones *self, guint source)
{
  modem_debug (MODEM_LOG_AUDIO, "%s: (%p, %u)", G_STRFUNC, static_cast<void *> (self), source);
  g_return_if_fail (self);
  ModemTonesPrivate *priv = self->priv;
  g_return_if_fail (priv->dispose_has_run <= 1);

  if (priv->current.source == 0 || (source != 0 && source != priv->current.source))
    return;
  if (priv->current.timeout)
    g_source_remove (priv->current.timeout);
  priv->current.timeout = 0;
  ModemTonesStoppedNotify notify = priv->current.notify;
  gpointer data = priv->current.data;
  guint stopped = priv->current.source;
  priv->current.notify = nullptr;
  priv->current.data = nullptr;
  priv->current.source = 0;

  if (notify == nullptr || priv->proxy == nullptr)
    return;
  ModemRequest *request = _modem_request_new (self, priv->proxy, reinterpret_cast<GCallback> (notify), data);
  _modem_request_add_proxy_call (
      request, dbus_g_proxy_begin_call_with_timeout (priv->proxy, "StopTone", reply_to_stop_tone, request,
                   _modem_request_destroy_notify, 5000, G_TYPE_INVALID));
  modem_request_add_qdata (request, stop_source_quark (), GUINT_TO_POINTER (stopped));
  g_queue_push_tail (&priv->stop_requests, request);
}

guint
modem_tones_is_playing (ModemTones const *self, guint source)
{
  g_return_val_if_fail (MODEM_IS_TONES (self), 0);
  ModemTonesPrivate *priv = self->priv;
  if (priv->current.source == 0 || (source != 0 && source != priv->current.source))
    return 0;
  // Rounds to the nearest millisecond: 0.0127 s gives 13.2 and returns 13. Less than 1 becomes 1,
  // because 0 means not playing, and values beyond guint are capped.
  double ms = g_timer_elapsed (priv->timer, nullptr) * 1000.0 + 0.5;
  if (ms < 1)
    return 1;
  if (ms >= 4294967295.0)
    return 4294967295u;
  return guint (ms);
}

int
modem_tones_playing_event (ModemTones const *self, guint source)
{
  g_return_val_if_fail (MODEM_IS_TONES (self), -1);
  ModemTonesPrivate *priv = self->priv;
  if (priv->current.source == 0 || (source != 0 && source != priv->current.source))
    return -1;
  return priv->current.event;
}

void
modem_tones_user_connection (ModemTones *self, gboolean connected)
{
  modem_debug (MODEM_LOG_AUDIO, "%s: (%p, %u)", G_STRFUNC, static_cast<void *> (self), guint (connected));
  g_return_if_fail (MODEM_IS_TONES (self));
  g_return_if_fail (!self->priv->dispose_has_run);
  ModemTonesPrivate *priv = self->priv;
  // Set before the early return, so that it also governs tones started later.
  priv->user_connection = connected;
  if (priv->current.source == 0)
    return;
  if (connected)
    {
      if (priv->proxy)
        dbus_g_proxy_call_no_reply (priv->proxy, "StopTone", G_TYPE_INVALID);
      return;
    }
  // Only a timed tone in the held back range is sent again, with its remaining time: after 300 of
  // 1000 ms, 700 are sent.
  if (priv->current.duration && priv->current.event >= 16 && priv->current.event <= 255)
    {
      guint played = modem_tones_is_playing (self, 0);
      // A tone whose time is up is not restarted: a duration of 0 would
      // make the service play it without end.
      if (played < priv->current.duration)
        send_start (self, guint (priv->current.event), priv->current.volume, priv->current.duration - played);
    }
}
