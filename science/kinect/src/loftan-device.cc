// The Kinect device: opening, the event thread that turns frame arrivals
// into signals in the application's main context, and the control thread
// that serves tilt, LED and state requests.
#include <xesolde/loftan-device.h>

#include "loftan-frames.h"

#include <cstring>
#include <initializer_list>

struct _LoftanDevicePrivate {
  GMainContext *main_context; // not referenced; NULL: the global default
  gint index;
  guint subdevices;
  gint depth_format;
  gint video_format;
  gint video_resolution;
  guint led;
  gdouble tilt_angle;
  bool motion_seen;

  freenect_context *context;
  freenect_device *device;
  freenect_frame_mode depth_mode;
  freenect_frame_mode video_mode;

  GThread *control_thread;
  bool control_stop;
  GMutex control_lock;

  GThread *event_thread;
  bool event_stop;
  GMutex frame_lock;
  guint depth_idle_id;
  guint video_idle_id;

  bool depth_streaming;
  bool video_streaming;
  guint8 *rgb_buffer;
  guint8 *depth_buffer;
  guint8 *video_buffer;
  bool depth_ready;
  bool video_ready;

  bool tilt_requested;
  bool led_requested;
  GTask *pending_tilt;
  GTask *pending_led;
  GList *state_requests; // of GTask
};

namespace {

enum {
  PROP_0,
  PROP_INDEX,
  PROP_SUBDEVICES,
  PROP_LED,
  PROP_TILT_ANGLE,
};

enum {
  SIGNAL_DEPTH_FRAME,
  SIGNAL_VIDEO_FRAME,
  N_SIGNALS,
};

guint signals[N_SIGNALS];

// What every request remembers: its cancellable and the handler of the
// cancellable's "cancelled" signal (0 when none is connected).
struct Request {
  GCancellable *cancellable;
  gulong cancelled_id;
};

void
request_free (gpointer data)
{
  auto *request = static_cast<Request *> (data);
  g_clear_object (&request->cancellable);
  g_free (request);
}

void
disconnect_cancelled (GTask *task)
{
  auto *request = static_cast<Request *> (g_task_get_task_data (task));
  if (request != nullptr && request->cancelled_id != 0)
    {
      g_signal_handler_disconnect (request->cancellable, request->cancelled_id);
      request->cancelled_id = 0;
    }
}

// A result that is delivered from an idle dispatch of the task's own
// context, so that no callback ever runs inside the wrapper's locks.
struct Completion {
  GTask *task;
  GError *error;
  gpointer value;
};

gboolean
completion_dispatch (gpointer data)
{
  auto *completion = static_cast<Completion *> (data);
  if (completion->error != nullptr)
    g_task_return_error (completion->task, completion->error);
  else if (completion->value != nullptr)
    g_task_return_pointer (completion->task, completion->value, g_free);
  else
    g_task_return_boolean (completion->task, TRUE);
  g_object_unref (completion->task);
  g_free (completion);
  return G_SOURCE_REMOVE;
}

// Completes @task in idle with @error (taken), else with @value (a
// g_malloc'ed block, taken), else with success; disconnects its cancel
// handler.
void
complete_in_idle (GTask *task, GError *error, gpointer value = nullptr)
{
  disconnect_cancelled (task);
  auto *completion = g_new0 (Completion, 1);
  completion->task = task; // the caller's reference moves here
  completion->error = error;
  completion->value = value;
  GSource *source = g_idle_source_new ();
  g_source_set_callback (source, completion_dispatch, completion, nullptr);
  g_source_attach (source, g_task_get_context (task));
  g_source_unref (source);
}

// Fails @task at once (device disposal).
void
fail_now (GTask *task, const char *message)
{
  disconnect_cancelled (task);
  g_task_return_new_error (task, G_IO_ERROR, G_IO_ERROR_CANCELLED, "%s", message);
  g_object_unref (task);
}

bool
check_cancelled (GCancellable *cancellable, const char *operation, GError **error)
{
  if (cancellable != nullptr && g_cancellable_is_cancelled (cancellable))
    {
      g_set_error (error, G_IO_ERROR, G_IO_ERROR_CANCELLED, "%s operation cancelled", operation);
      return true;
    }
  return false;
}

void loftan_device_initable_init (GInitableIface *iface);
void loftan_device_async_initable_init (GAsyncInitableIface *iface);

} // namespace

G_DEFINE_TYPE_WITH_CODE (LoftanDevice, loftan_device, G_TYPE_OBJECT,
    G_ADD_PRIVATE (LoftanDevice) G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, loftan_device_initable_init)
        G_IMPLEMENT_INTERFACE (G_TYPE_ASYNC_INITABLE, loftan_device_async_initable_init))

namespace {

// ---- Frames ------------------------------------------------------------

gboolean
depth_frame_dispatch (gpointer data)
{
  LoftanDevice *self = LOFTAN_DEVICE (data);
  LoftanDevicePrivate *priv = self->priv;
  g_mutex_lock (&priv->frame_lock);
  priv->depth_idle_id = 0;
  bool ready = priv->depth_ready;
  priv->depth_ready = false;
  g_mutex_unlock (&priv->frame_lock);
  if (ready)
    g_signal_emit (self, signals[SIGNAL_DEPTH_FRAME], 0);
  return G_SOURCE_REMOVE;
}

gboolean
video_frame_dispatch (gpointer data)
{
  LoftanDevice *self = LOFTAN_DEVICE (data);
  LoftanDevicePrivate *priv = self->priv;
  g_mutex_lock (&priv->frame_lock);
  priv->video_idle_id = 0;
  bool ready = priv->video_ready;
  priv->video_ready = false;
  g_mutex_unlock (&priv->frame_lock);
  if (ready)
    g_signal_emit (self, signals[SIGNAL_VIDEO_FRAME], 0);
  return G_SOURCE_REMOVE;
}

// Called with the frame lock held.
guint
attach_frame_dispatch (LoftanDevice *self, GSourceFunc dispatch)
{
  GSource *source = g_idle_source_new ();
  g_source_set_priority (source, G_PRIORITY_DEFAULT);
  g_source_set_callback (source, dispatch, self, nullptr);
  guint id = g_source_attach (source, self->priv->main_context);
  g_source_unref (source);
  return id;
}

void
depth_callback (freenect_device *device, void *, uint32_t)
{
  LoftanDevice *self = LOFTAN_DEVICE (freenect_get_user (device));
  LoftanDevicePrivate *priv = self->priv;
  g_mutex_lock (&priv->frame_lock);
  priv->depth_ready = true;
  if (freenect_set_depth_buffer (device, priv->depth_buffer) != 0)
    g_log (nullptr, G_LOG_LEVEL_WARNING, "Failed to set depth buffer");
  if (priv->depth_idle_id == 0)
    priv->depth_idle_id = attach_frame_dispatch (self, depth_frame_dispatch);
  g_mutex_unlock (&priv->frame_lock);
}

void
video_callback (freenect_device *device, void *, uint32_t)
{
  LoftanDevice *self = LOFTAN_DEVICE (freenect_get_user (device));
  LoftanDevicePrivate *priv = self->priv;
  g_mutex_lock (&priv->frame_lock);
  priv->video_ready = true;
  if (freenect_set_video_buffer (device, priv->video_buffer) != 0)
    g_log (nullptr, G_LOG_LEVEL_WARNING, "Failed to set video buffer");
  if (priv->video_idle_id == 0)
    priv->video_idle_id = attach_frame_dispatch (self, video_frame_dispatch);
  g_mutex_unlock (&priv->frame_lock);
}

gpointer
event_thread_run (gpointer data)
{
  LoftanDevicePrivate *priv = LOFTAN_DEVICE (data)->priv;
  for (;;)
    {
      // The decision to end and the clearing of the handle are one step,
      // so that a stream started meanwhile finds either a running thread
      // that will go on or none.
      g_mutex_lock (&priv->frame_lock);
      if (priv->event_stop)
        {
          if (priv->event_thread == g_thread_self ())
            {
              priv->event_thread = nullptr;
              g_thread_unref (g_thread_self ());
            }
          g_mutex_unlock (&priv->frame_lock);
          break;
        }
      g_mutex_unlock (&priv->frame_lock);
      freenect_process_events (priv->context);
    }
  return nullptr;
}

bool
ensure_event_thread (LoftanDevice *self, GError **error)
{
  LoftanDevicePrivate *priv = self->priv;
  bool ok = true;
  g_mutex_lock (&priv->frame_lock);
  if (priv->event_thread != nullptr)
    priv->event_stop = false;
  else
    {
      priv->event_stop = false;
      priv->depth_idle_id = 0;
      priv->video_idle_id = 0;
      priv->main_context = g_main_context_get_thread_default ();
      priv->event_thread = g_thread_try_new ("loftan-events", event_thread_run, self, error);
      ok = priv->event_thread != nullptr;
    }
  g_mutex_unlock (&priv->frame_lock);
  return ok;
}

// Called when a stream stops: with both off, the event thread ends.
void
release_event_thread (LoftanDevicePrivate *priv)
{
  if (priv->depth_streaming || priv->video_streaming)
    return;
  g_mutex_lock (&priv->frame_lock);
  priv->event_stop = true;
  g_mutex_unlock (&priv->frame_lock);
}

// ---- Control -------------------------------------------------------------

gpointer
control_thread_run (gpointer data)
{
  LoftanDevice *self = LOFTAN_DEVICE (data);
  LoftanDevicePrivate *priv = self->priv;
  for (;;)
    {
      g_mutex_lock (&priv->control_lock);
      if (priv->tilt_requested)
        {
          priv->tilt_requested = false;
          double angle = priv->tilt_angle;
          g_mutex_unlock (&priv->control_lock);
          if (freenect_set_tilt_degs (priv->device, angle) != 0)
            g_log (nullptr, G_LOG_LEVEL_WARNING, "Failed to set tilt");
          g_mutex_lock (&priv->control_lock);
        }
      if (priv->led_requested)
        {
          priv->led_requested = false;
          guint led = priv->led;
          g_mutex_unlock (&priv->control_lock);
          bool failed = freenect_set_led (priv->device, static_cast<freenect_led_options> (led)) != 0;
          if (failed)
            g_log (nullptr, G_LOG_LEVEL_WARNING, "Failed to set led");
          g_mutex_lock (&priv->control_lock);
          if (priv->pending_led != nullptr)
            {
              GError *error = nullptr;
              if (failed)
                error = g_error_new_literal (G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to set led");
              complete_in_idle (priv->pending_led, error);
              priv->pending_led = nullptr;
            }
        }
      bool wanted
          = priv->pending_tilt != nullptr || priv->pending_led != nullptr || priv->state_requests != nullptr;
      g_mutex_unlock (&priv->control_lock);

      bool reading_ok = false;
      freenect_raw_tilt_state state = {};
      if (wanted && freenect_update_tilt_state (priv->device) != -1)
        {
          freenect_raw_tilt_state *raw = freenect_get_tilt_state (priv->device);
          if (raw != nullptr)
            {
              state = *raw;
              reading_ok = true;
            }
        }

      g_mutex_lock (&priv->control_lock);
      if (wanted && priv->pending_tilt != nullptr)
        {
          loftan::TiltProgress progress
              = loftan::tilt_progress (reading_ok, state.tilt_status, &priv->motion_seen);
          if (progress == loftan::TiltProgress::failed)
            complete_in_idle (priv->pending_tilt,
                g_error_new_literal (G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to obtain tilt state"));
          else if (progress == loftan::TiltProgress::done)
            complete_in_idle (priv->pending_tilt, nullptr);
          if (progress != loftan::TiltProgress::waiting)
            priv->pending_tilt = nullptr;
        }
      if (wanted)
        {
          for (GList *l = priv->state_requests; l != nullptr; l = l->next)
            {
              GTask *task = G_TASK (l->data);
              if (!reading_ok)
                complete_in_idle (
                    task, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to get state"));
              else
                complete_in_idle (task, nullptr, g_memdup2 (&state, sizeof state));
            }
          g_clear_pointer (&priv->state_requests, g_list_free);
        }
      bool more = (priv->pending_tilt != nullptr || priv->pending_led != nullptr) && !priv->control_stop;
      if (!more && !priv->tilt_requested && !priv->led_requested && priv->state_requests == nullptr)
        {
          if (priv->control_thread == g_thread_self ())
            {
              priv->control_thread = nullptr;
              g_thread_unref (g_thread_self ());
            }
          g_mutex_unlock (&priv->control_lock);
          break;
        }
      bool stop = priv->control_stop;
      g_mutex_unlock (&priv->control_lock);
      if (stop)
        break;
      g_usleep (1);
    }
  return nullptr;
}

// Called with the control lock held. When no thread can be started the
// request fails with the thread error instead of waiting for ever.
bool
ensure_control_thread (LoftanDevice *self, GTask *task)
{
  LoftanDevicePrivate *priv = self->priv;
  if (priv->control_thread != nullptr)
    return true;
  priv->control_stop = false;
  priv->tilt_requested = false;
  priv->led_requested = false;
  GError *error = nullptr;
  priv->control_thread = g_thread_try_new ("loftan-control", control_thread_run, self, &error);
  if (priv->control_thread != nullptr)
    return true;
  if (task != nullptr)
    complete_in_idle (task, error);
  else
    {
      g_log (nullptr, G_LOG_LEVEL_WARNING, "%s", error->message);
      g_error_free (error);
    }
  return false;
}

// A new request result carrying @cancellable.
GTask *
request_new (LoftanDevice *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data,
    gpointer tag)
{
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, tag);
  g_task_set_check_cancellable (task, FALSE);
  auto *request = g_new0 (Request, 1);
  if (cancellable != nullptr)
    request->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
  g_task_set_task_data (task, request, request_free);
  return task;
}

// Fails the pending operation in @slot with @message if it is still @task.
void
cancel_pending (GTask *task, GTask *LoftanDevicePrivate::*slot, const char *message)
{
  LoftanDevicePrivate *priv = LOFTAN_DEVICE (g_task_get_source_object (task))->priv;
  g_mutex_lock (&priv->control_lock);
  if (priv->*slot == task)
    {
      priv->*slot = nullptr;
      complete_in_idle (task, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_CANCELLED, message));
    }
  g_mutex_unlock (&priv->control_lock);
}

void
on_tilt_cancelled (GCancellable *, gpointer data)
{
  cancel_pending (G_TASK (data), &LoftanDevicePrivate::pending_tilt, "Set tilt angle operation cancelled");
}

void
on_led_cancelled (GCancellable *, gpointer data)
{
  cancel_pending (G_TASK (data), &LoftanDevicePrivate::pending_led, "Set led operation cancelled");
}

void
on_state_cancelled (GCancellable *, gpointer data)
{
  GTask *task = G_TASK (data);
  LoftanDevicePrivate *priv = LOFTAN_DEVICE (g_task_get_source_object (task))->priv;
  g_mutex_lock (&priv->control_lock);
  GList *link = g_list_find (priv->state_requests, task);
  if (link != nullptr)
    {
      priv->state_requests = g_list_delete_link (priv->state_requests, link);
      complete_in_idle (
          task, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_CANCELLED, "Get tilt angle operation cancelled"));
    }
  g_mutex_unlock (&priv->control_lock);
}

// Called with the control lock held. The handler keeps its own reference
// on the task, so that a cancellation racing a completion finds it alive.
void
connect_cancelled (GTask *task, GCallback handler)
{
  auto *request = static_cast<Request *> (g_task_get_task_data (task));
  if (request->cancellable == nullptr)
    return;
  request->cancelled_id = g_signal_connect_data (
      request->cancellable, "cancelled", handler, g_object_ref (task),
      [] (gpointer data, GClosure *) { g_object_unref (data); }, G_CONNECT_DEFAULT);
}

// ---- Opening -------------------------------------------------------------

gboolean
device_open (GInitable *initable, GCancellable *cancellable, GError **error)
{
  LoftanDevice *self = LOFTAN_DEVICE (initable);
  LoftanDevicePrivate *priv = self->priv;
  if (freenect_init (&priv->context, nullptr) != 0)
    {
      priv->context = nullptr;
      g_set_error_literal (
          error, G_IO_ERROR, G_IO_ERROR_NOT_INITIALIZED, "Failed to initialize Kinect sensor context");
      return FALSE;
    }
  if (check_cancelled (cancellable, "Init kinect", error))
    return FALSE;
  freenect_select_subdevices (priv->context, static_cast<freenect_device_flags> (priv->subdevices));
  if (freenect_open_device (priv->context, &priv->device, priv->index) != 0)
    {
      priv->device = nullptr;
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT, "Failed to open Kinect device");
      return FALSE;
    }
  if (check_cancelled (cancellable, "Open kinect device", error))
    return FALSE;
  freenect_set_user (priv->device, self);
  freenect_set_depth_callback (priv->device, depth_callback);
  freenect_set_video_callback (priv->device, video_callback);
  priv->rgb_buffer = static_cast<guint8 *> (g_malloc0 (loftan::rgb_buffer_size));
  GError *tilt_error = nullptr;
  priv->tilt_angle = loftan_device_get_tilt_angle_sync (self, nullptr, &tilt_error);
  g_clear_error (&tilt_error);
  return TRUE;
}

void
loftan_device_initable_init (GInitableIface *iface)
{
  iface->init = device_open;
}

gpointer
open_worker_run (gpointer data)
{
  GTask *task = G_TASK (data);
  GError *error = nullptr;
  if (device_open (G_INITABLE (g_task_get_source_object (task)), g_task_get_cancellable (task), &error))
    g_task_return_boolean (task, TRUE);
  else
    g_task_return_error (task, error);
  g_object_unref (task);
  return nullptr;
}

void
device_init_async (GAsyncInitable *initable, int, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data)
{
  // The task holds the device and the cancellable until the worker, which
  // is never joined, has returned the result to the caller's context.
  GTask *task = g_task_new (initable, cancellable, callback, user_data);
  g_task_set_source_tag (task, reinterpret_cast<gpointer> (device_init_async));
  g_task_set_check_cancellable (task, FALSE);
  GError *error = nullptr;
  GThread *worker = g_thread_try_new ("loftan-open", open_worker_run, task, &error);
  if (worker == nullptr)
    {
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  g_thread_unref (worker);
}

gboolean
device_init_finish (GAsyncInitable *, GAsyncResult *result, GError **error)
{
  return g_task_propagate_boolean (G_TASK (result), error);
}

void
loftan_device_async_initable_init (GAsyncInitableIface *iface)
{
  iface->init_async = device_init_async;
  iface->init_finish = device_init_finish;
}

} // namespace

// ---- Object ----------------------------------------------------------------

static void
loftan_device_init (LoftanDevice *self)
{
  self->priv = static_cast<LoftanDevicePrivate *> (loftan_device_get_instance_private (self));
  LoftanDevicePrivate *priv = self->priv;
  priv->index = -1;
  priv->subdevices = FREENECT_DEVICE_MOTOR | FREENECT_DEVICE_CAMERA;
  priv->video_format = FREENECT_VIDEO_RGB;
  priv->video_resolution = FREENECT_RESOLUTION_MEDIUM;
  g_mutex_init (&priv->control_lock);
  g_mutex_init (&priv->frame_lock);
}

static void
loftan_device_dispose (GObject *object)
{
  LoftanDevicePrivate *priv = LOFTAN_DEVICE (object)->priv;

  g_mutex_lock (&priv->frame_lock);
  GThread *events = priv->event_thread;
  priv->event_thread = nullptr;
  priv->event_stop = true;
  g_mutex_unlock (&priv->frame_lock);
  if (events != nullptr)
    {
      g_thread_join (events);
      g_mutex_lock (&priv->frame_lock);
      GMainContext *context = priv->main_context;
      for (guint *id : { &priv->depth_idle_id, &priv->video_idle_id })
        if (*id != 0)
          {
            GSource *source = g_main_context_find_source_by_id (context, *id);
            if (source != nullptr)
              g_source_destroy (source);
            *id = 0;
          }
      g_mutex_unlock (&priv->frame_lock);
    }

  g_mutex_lock (&priv->control_lock);
  GThread *control = priv->control_thread;
  priv->control_thread = nullptr;
  priv->control_stop = true;
  g_mutex_unlock (&priv->control_lock);
  if (control != nullptr)
    g_thread_join (control);

  g_mutex_lock (&priv->control_lock);
  GTask *tilt = priv->pending_tilt;
  GTask *led = priv->pending_led;
  GList *states = priv->state_requests;
  priv->pending_tilt = nullptr;
  priv->pending_led = nullptr;
  priv->state_requests = nullptr;
  priv->tilt_requested = false;
  priv->led_requested = false;
  g_mutex_unlock (&priv->control_lock);
  // The callbacks may run at once: call them outside the lock.
  if (tilt != nullptr)
    fail_now (tilt, "Set tilt angle operation cancelled upon device disposal");
  if (led != nullptr)
    fail_now (led, "Set led operation cancelled upon device disposal");
  for (GList *l = states; l != nullptr; l = l->next)
    fail_now (G_TASK (l->data), "State dependent operation cancelled upon device disposal");
  g_list_free (states);

  if (priv->device != nullptr)
    {
      freenect_close_device (priv->device);
      priv->device = nullptr;
    }
  if (priv->context != nullptr)
    {
      freenect_shutdown (priv->context);
      priv->context = nullptr;
    }
  G_OBJECT_CLASS (loftan_device_parent_class)->dispose (object);
}

static void
loftan_device_finalize (GObject *object)
{
  LoftanDevicePrivate *priv = LOFTAN_DEVICE (object)->priv;
  g_mutex_clear (&priv->control_lock);
  g_mutex_clear (&priv->frame_lock);
  g_free (priv->depth_buffer);
  g_free (priv->video_buffer);
  g_free (priv->rgb_buffer);
  G_OBJECT_CLASS (loftan_device_parent_class)->finalize (object);
}

static void
loftan_device_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LoftanDevice *self = LOFTAN_DEVICE (object);
  LoftanDevicePrivate *priv = self->priv;
  switch (id)
    {
    case PROP_INDEX:
      priv->index = g_value_get_int (value);
      break;
    case PROP_SUBDEVICES:
      priv->subdevices = g_value_get_uint (value);
      break;
    case PROP_LED:
      // Before the device is open there is nothing to drive: keep the
      // value only.
      if (priv->device == nullptr)
        priv->led = g_value_get_uint (value);
      else
        loftan_device_set_led (self, g_value_get_uint (value), nullptr, nullptr, nullptr);
      break;
    case PROP_TILT_ANGLE:
      if (priv->device == nullptr)
        priv->tilt_angle = g_value_get_double (value);
      else
        loftan_device_set_tilt_angle (self, g_value_get_double (value), nullptr, nullptr, nullptr);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
loftan_device_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LoftanDevicePrivate *priv = LOFTAN_DEVICE (object)->priv;
  switch (id)
    {
    case PROP_INDEX:
      g_value_set_int (value, priv->index);
      break;
    case PROP_SUBDEVICES:
      g_value_set_uint (value, priv->subdevices);
      break;
    case PROP_LED:
      g_mutex_lock (&priv->control_lock);
      g_value_set_uint (value, priv->led);
      g_mutex_unlock (&priv->control_lock);
      break;
    case PROP_TILT_ANGLE:
      g_mutex_lock (&priv->control_lock);
      g_value_set_double (value, priv->tilt_angle);
      g_mutex_unlock (&priv->control_lock);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
loftan_device_class_init (LoftanDeviceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = loftan_device_dispose;
  object_class->finalize = loftan_device_finalize;
  object_class->set_property = loftan_device_set_property;
  object_class->get_property = loftan_device_get_property;

  constexpr auto flags = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  constexpr auto construct_flags = static_cast<GParamFlags> (flags | G_PARAM_CONSTRUCT_ONLY);
  g_object_class_install_property (object_class, PROP_INDEX,
      g_param_spec_int (
          "index", "Device index", "The index of the device in the USB hub", -1, 8, -1, construct_flags));
  g_object_class_install_property (object_class, PROP_SUBDEVICES,
      g_param_spec_uint ("subdevices", "Subdevices", "Subdevices to activate from LoftanSubdevicesEnum", 0, 7,
          3, construct_flags));
  g_object_class_install_property (
      object_class, PROP_LED, g_param_spec_uint ("led", "Led", "Status of the led", 0, 6, 0, flags));
  g_object_class_install_property (object_class, PROP_TILT_ANGLE,
      g_param_spec_double (
          "tilt-angle", "Tilt angle", "Vertical angle relative to the horizon", -31.0, 31.0, 0.0, flags));

  constexpr auto signal_flags = static_cast<GSignalFlags> (G_SIGNAL_RUN_LAST | G_SIGNAL_ACTION);
  signals[SIGNAL_DEPTH_FRAME] = g_signal_new ("depth-frame", G_TYPE_FROM_CLASS (klass), signal_flags,
      G_STRUCT_OFFSET (LoftanDeviceClass, depth_frame), nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
  signals[SIGNAL_VIDEO_FRAME] = g_signal_new ("video-frame", G_TYPE_FROM_CLASS (klass), signal_flags,
      G_STRUCT_OFFSET (LoftanDeviceClass, video_frame), nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
}

// ---- Opening ---------------------------------------------------------------

void
loftan_device_new (
    gint index, guint32, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_async_initable_new_async (
      LOFTAN_TYPE_DEVICE, G_PRIORITY_DEFAULT, cancellable, callback, user_data, "index", index, nullptr);
}

LoftanDevice *
loftan_device_new_finish (GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (G_IS_ASYNC_RESULT (result), nullptr);
  GObject *source = g_async_result_get_source_object (result);
  g_return_val_if_fail (source != nullptr, nullptr);
  GObject *device = g_async_initable_new_finish (G_ASYNC_INITABLE (source), result, error);
  g_object_unref (source);
  return device != nullptr ? LOFTAN_DEVICE (device) : nullptr;
}

// ---- Streams ---------------------------------------------------------------

gboolean
loftan_device_start_depth_stream (LoftanDevice *self, gint format, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), FALSE);
  LoftanDevicePrivate *priv = self->priv;
  g_return_val_if_fail (priv->device != nullptr, FALSE);
  if (priv->depth_streaming)
    {
      g_set_error_literal (
          error, G_IO_ERROR, G_IO_ERROR_PENDING, "Depth stream already started, try stopping it first");
      return FALSE;
    }
  priv->depth_format = format;
  g_clear_pointer (&priv->depth_buffer, g_free);
  priv->depth_mode
      = freenect_find_depth_mode (FREENECT_RESOLUTION_MEDIUM, static_cast<freenect_depth_format> (format));
  if (freenect_set_depth_mode (priv->device, priv->depth_mode) != 0)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to set depth mode");
      return FALSE;
    }
  if (freenect_start_depth (priv->device) != 0)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to start depth stream");
      return FALSE;
    }
  priv->depth_buffer = static_cast<guint8 *> (g_malloc0 (priv->depth_mode.bytes));
  if (freenect_set_depth_buffer (priv->device, priv->depth_buffer) != 0)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to set depth buffer");
      return FALSE;
    }
  g_mutex_lock (&priv->frame_lock);
  priv->depth_ready = false;
  g_mutex_unlock (&priv->frame_lock);
  if (!ensure_event_thread (self, error))
    return FALSE;
  priv->depth_streaming = true;
  return TRUE;
}

gboolean
loftan_device_stop_depth_stream (LoftanDevice *self, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), FALSE);
  LoftanDevicePrivate *priv = self->priv;
  g_return_val_if_fail (priv->device != nullptr, FALSE);
  if (freenect_stop_depth (priv->device) != 0)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to stop depth stream");
      return FALSE;
    }
  priv->depth_streaming = false;
  release_event_thread (priv);
  return TRUE;
}

gboolean
loftan_device_start_video_stream (LoftanDevice *self, gint resolution, gint format, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), FALSE);
  LoftanDevicePrivate *priv = self->priv;
  g_return_val_if_fail (priv->device != nullptr, FALSE);
  if (priv->video_streaming)
    {
      g_set_error_literal (
          error, G_IO_ERROR, G_IO_ERROR_PENDING, "Video stream already started, try stopping it first");
      return FALSE;
    }
  priv->video_resolution = resolution;
  priv->video_format = format;
  g_clear_pointer (&priv->video_buffer, g_free);
  priv->video_mode = freenect_find_video_mode (
      static_cast<freenect_resolution> (resolution), static_cast<freenect_video_format> (format));
  if (freenect_set_video_mode (priv->device, priv->video_mode) != 0)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to set video mode");
      return FALSE;
    }
  priv->video_buffer = static_cast<guint8 *> (g_malloc0 (priv->video_mode.bytes));
  if (freenect_set_video_buffer (priv->device, priv->video_buffer) != 0)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to set video buffer");
      return FALSE;
    }
  g_mutex_lock (&priv->frame_lock);
  priv->video_ready = false;
  g_mutex_unlock (&priv->frame_lock);
  if (freenect_start_video (priv->device) != 0)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to start video stream");
      return FALSE;
    }
  if (!ensure_event_thread (self, error))
    return FALSE;
  priv->video_streaming = true;
  return TRUE;
}

gboolean
loftan_device_stop_video_stream (LoftanDevice *self, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), FALSE);
  LoftanDevicePrivate *priv = self->priv;
  g_return_val_if_fail (priv->device != nullptr, FALSE);
  if (freenect_stop_video (priv->device) != 0)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to stop video stream");
      return FALSE;
    }
  priv->video_streaming = false;
  release_event_thread (priv);
  return TRUE;
}

// ---- Frame accessors -------------------------------------------------------

guint8 *
loftan_device_get_depth_frame_raw (LoftanDevice *self, gsize *length, LoftanFrameMode *mode)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), nullptr);
  LoftanDevicePrivate *priv = self->priv;
  if (mode != nullptr)
    loftan_frame_mode_set_from_native (mode, &priv->depth_mode);
  if (length != nullptr)
    *length = priv->depth_mode.bytes;
  return priv->depth_buffer;
}

guint8 *
loftan_device_get_video_frame_raw (LoftanDevice *self, gsize *length, LoftanFrameMode *mode)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), nullptr);
  LoftanDevicePrivate *priv = self->priv;
  if (mode != nullptr)
    loftan_frame_mode_set_from_native (mode, &priv->video_mode);
  if (length != nullptr)
    *length = priv->video_mode.bytes;
  return priv->video_buffer;
}

namespace {

// @native as a 24-bit RGB frame mode with @format.
void
rgb_frame_mode (LoftanFrameMode *mode, const freenect_frame_mode *native, gint format)
{
  loftan_frame_mode_set_from_native (mode, native);
  mode->video_format = format;
  mode->bits_per_pixel = 24;
  mode->padding_bits_per_pixel = 0;
  mode->length = mode->width * mode->height * 3;
}

} // namespace

guint8 *
loftan_device_get_depth_frame_grayscale (LoftanDevice *self, gsize *length, LoftanFrameMode *mode)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), nullptr);
  LoftanDevicePrivate *priv = self->priv;
  gsize width = MAX (priv->depth_mode.width, 0);
  gsize height = MAX (priv->depth_mode.height, 0);
  if (priv->depth_buffer == nullptr || priv->rgb_buffer == nullptr
      || !loftan::depth_frame_to_grey (priv->depth_buffer, priv->depth_mode.bytes, width, height,
          priv->rgb_buffer, loftan::rgb_buffer_size))
    return nullptr;
  if (mode != nullptr)
    rgb_frame_mode (mode, &priv->depth_mode, 0);
  if (length != nullptr)
    *length = width * height * 3;
  return priv->rgb_buffer;
}

guint8 *
loftan_device_get_video_frame_rgb (LoftanDevice *self, gsize *length, LoftanFrameMode *mode)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), nullptr);
  LoftanDevicePrivate *priv = self->priv;
  if (mode != nullptr)
    rgb_frame_mode (mode, &priv->video_mode, priv->video_format);
  gsize width = MAX (priv->video_mode.width, 0);
  gsize height = MAX (priv->video_mode.height, 0);
  switch (priv->video_mode.video_format)
    {
    case FREENECT_VIDEO_RGB:
    case FREENECT_VIDEO_YUV_RGB:
      if (length != nullptr)
        *length = priv->video_mode.bytes;
      return priv->video_buffer;
    case FREENECT_VIDEO_IR_8BIT:
      if (priv->video_buffer == nullptr || priv->rgb_buffer == nullptr
          || !loftan::infrared_frame_to_rgb (priv->video_buffer, priv->video_mode.bytes, width * height,
              priv->rgb_buffer, loftan::rgb_buffer_size))
        return nullptr;
      if (length != nullptr)
        *length = width * height * 3;
      return priv->rgb_buffer;
    default:
      return nullptr;
    }
}

// ---- Tilt, LED and state ---------------------------------------------------

void
loftan_device_set_tilt_angle (LoftanDevice *self, gdouble angle, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOFTAN_IS_DEVICE (self));
  LoftanDevicePrivate *priv = self->priv;
  g_return_if_fail (priv->device != nullptr);
  GTask *task = nullptr;
  if (callback != nullptr)
    task = request_new (
        self, cancellable, callback, user_data, reinterpret_cast<gpointer> (loftan_device_set_tilt_angle));
  g_mutex_lock (&priv->control_lock);
  if (task != nullptr && priv->pending_tilt != nullptr)
    {
      complete_in_idle (task, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_PENDING, "Tilt operation pending"));
      g_mutex_unlock (&priv->control_lock);
      return;
    }
  if (!loftan::tilt_needs_motor (angle, priv->tilt_angle))
    {
      if (task != nullptr)
        complete_in_idle (task, nullptr);
      g_mutex_unlock (&priv->control_lock);
      return;
    }
  if (!ensure_control_thread (self, task))
    {
      g_mutex_unlock (&priv->control_lock);
      return;
    }
  if (task != nullptr)
    {
      priv->pending_tilt = task;
      priv->motion_seen = false;
      connect_cancelled (task, G_CALLBACK (on_tilt_cancelled));
    }
  priv->tilt_angle = angle;
  priv->tilt_requested = true;
  g_mutex_unlock (&priv->control_lock);
}

gboolean
loftan_device_set_tilt_angle_finish (LoftanDevice *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

void
loftan_device_set_led (LoftanDevice *self, guint led, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data)
{
  g_return_if_fail (LOFTAN_IS_DEVICE (self));
  LoftanDevicePrivate *priv = self->priv;
  g_return_if_fail (priv->device != nullptr);
  GTask *task = nullptr;
  if (callback != nullptr)
    task = request_new (
        self, cancellable, callback, user_data, reinterpret_cast<gpointer> (loftan_device_set_led));
  g_mutex_lock (&priv->control_lock);
  if (task != nullptr && priv->pending_led != nullptr)
    {
      complete_in_idle (
          task, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_PENDING, "Set led operation pending"));
      g_mutex_unlock (&priv->control_lock);
      return;
    }
  if (!ensure_control_thread (self, task))
    {
      g_mutex_unlock (&priv->control_lock);
      return;
    }
  if (task != nullptr)
    {
      priv->pending_led = task;
      connect_cancelled (task, G_CALLBACK (on_led_cancelled));
    }
  priv->led = led;
  priv->led_requested = true;
  g_mutex_unlock (&priv->control_lock);
}

gboolean
loftan_device_set_led_finish (LoftanDevice *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

namespace {

void
request_state (LoftanDevice *self, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data, gpointer tag)
{
  LoftanDevicePrivate *priv = self->priv;
  GTask *task = request_new (self, cancellable, callback, user_data, tag);
  g_mutex_lock (&priv->control_lock);
  if (!ensure_control_thread (self, task))
    {
      g_mutex_unlock (&priv->control_lock);
      return;
    }
  connect_cancelled (task, G_CALLBACK (on_state_cancelled));
  priv->state_requests = g_list_append (priv->state_requests, task);
  g_mutex_unlock (&priv->control_lock);
}

// The raw state a state request got, or NULL with @error set.
freenect_raw_tilt_state *
propagate_state (GAsyncResult *result, GError **error)
{
  return static_cast<freenect_raw_tilt_state *> (g_task_propagate_pointer (G_TASK (result), error));
}

// One fresh reading of the motor and accelerometer, or NULL with @error.
freenect_raw_tilt_state *
read_state (LoftanDevicePrivate *priv, GError **error)
{
  if (freenect_update_tilt_state (priv->device) == -1)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_FAILED, "Failed to update tilt state");
      return nullptr;
    }
  return freenect_get_tilt_state (priv->device);
}

// The raw accelerometer counts of @state, not converted to m/s².
void
copy_accel (const freenect_raw_tilt_state *state, gdouble *x, gdouble *y, gdouble *z)
{
  if (x != nullptr)
    *x = state->accelerometer_x;
  if (y != nullptr)
    *y = state->accelerometer_y;
  if (z != nullptr)
    *z = state->accelerometer_z;
}

} // namespace

void
loftan_device_get_tilt_angle (
    LoftanDevice *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOFTAN_IS_DEVICE (self));
  g_return_if_fail (self->priv->device != nullptr);
  request_state (
      self, cancellable, callback, user_data, reinterpret_cast<gpointer> (loftan_device_get_tilt_angle));
}

gdouble
loftan_device_get_tilt_angle_finish (LoftanDevice *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), 0.0);
  g_return_val_if_fail (g_task_is_valid (result, self), 0.0);
  freenect_raw_tilt_state *state = propagate_state (result, error);
  if (state == nullptr)
    return 0.0;
  gdouble angle = freenect_get_tilt_degs (state);
  g_free (state);
  return angle;
}

gdouble
loftan_device_get_tilt_angle_sync (LoftanDevice *self, GCancellable *cancellable, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), 0.0);
  g_return_val_if_fail (self->priv->device != nullptr, 0.0);
  freenect_raw_tilt_state *state = read_state (self->priv, error);
  if (state == nullptr)
    return 0.0;
  if (check_cancelled (cancellable, "Get tilt", error))
    return 0.0;
  return freenect_get_tilt_degs (state);
}

void
loftan_device_get_accel (
    LoftanDevice *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOFTAN_IS_DEVICE (self));
  g_return_if_fail (self->priv->device != nullptr);
  request_state (
      self, cancellable, callback, user_data, reinterpret_cast<gpointer> (loftan_device_get_accel));
}

gboolean
loftan_device_get_accel_finish (
    LoftanDevice *self, gdouble *x, gdouble *y, gdouble *z, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  freenect_raw_tilt_state *state = propagate_state (result, error);
  if (state == nullptr)
    return FALSE;
  copy_accel (state, x, y, z);
  g_free (state);
  return TRUE;
}

gboolean
loftan_device_get_accel_sync (
    LoftanDevice *self, gdouble *x, gdouble *y, gdouble *z, GCancellable *cancellable, GError **error)
{
  g_return_val_if_fail (LOFTAN_IS_DEVICE (self), FALSE);
  g_return_val_if_fail (self->priv->device != nullptr, FALSE);
  freenect_raw_tilt_state *state = read_state (self->priv, error);
  if (state == nullptr)
    return FALSE;
  if (check_cancelled (cancellable, "Get MKS acceleration", error))
    return FALSE;
  copy_accel (state, x, y, z);
  return TRUE;
}
