// Events: the completion of an OpenCL command, reported by the runtime's
// callback (or by whoever resolves an event without a command) and
// announced in the main context the event was created in.
#include "lomurr-private.h"

// Ties an OpenCL event to GLib main loops. Completion is reported by the runtime's callback or by
// the resolver function; both record a first error under the mutex and schedule a single
// announcement in the context of the creating thread. The announcement marks the event resolved
// and queues each registered callback in the context of the thread that registered it. An event
// without a command of its own is backed by an OpenCL user event when a queue is known. Pending
// sources and the runtime callback hold references, so the object outlives them.
struct _LomurrEvent {
  GObject parent_instance;

  cl_event event;
  LomurrQueue *queue;
  GError *error;
  LomurrEventResolveFunc resolver;
  GMainContext *context;

  GMutex mutex;
  gboolean resolved;
  gboolean thread_started;
  GList *then_list;
  GThread *thread;
  guint idle_id;
  guint unref_id;
  // The pending deferred-release source (in the context of the thread that
  // asked for it).
  GSource *unref_source;
  GList *wait_list;
  // Set once the announcement has been scheduled: it runs once, however
  // many parties report completion.
  gboolean announcing;
};

namespace {

enum {
  PROP_0,
  PROP_EVENT,
  PROP_QUEUE,
};

// A completion callback waiting for the announcement.
struct ThenRecord {
  // One record per registration. The context and event fields are counted references, released in
  // then_record_free.
  LomurrEventThenFunc callback;
  gpointer user_data;
  GMainContext *context;
  LomurrEvent *event;
};

void resolve (LomurrEvent *self, GError *error);

} // namespace

G_DEFINE_TYPE (LomurrEvent, lomurr_event, G_TYPE_OBJECT)

namespace {

// Destroy notify of the callback's source, so it runs after the callback and also when the source
// is destroyed without having run.
void
then_record_free (gpointer data)
{
  ThenRecord *record = static_cast<ThenRecord *> (data);
  g_main_context_unref (record->context);
  g_object_unref (record->event);
  g_free (record);
}

// The error belongs to the event, which the record keeps alive during the call; a callback that
// needs it longer must copy it. It is null on success.
gboolean
run_then (gpointer data)
{
  ThenRecord *record = static_cast<ThenRecord *> (data);
  record->callback (record->event, record->event->error, record->user_data);
  return G_SOURCE_REMOVE;
}

// Adds a default-priority idle in the record's own context that calls it
// and then frees it (dropping its reference to the event).
void
schedule_then (ThenRecord *record)
{
  GSource *source = g_idle_source_new ();
  g_source_set_priority (source, G_PRIORITY_DEFAULT);
  g_source_set_callback (source, run_then, record, then_record_free);
  g_source_attach (source, record->context);
  g_source_unref (source);
}

// Runs in the event's context. Setting resolved and emptying the list happen under one lock, so a
// callback registered at the same moment either lands in the list before it is walked or sees
// resolved and schedules itself.
gboolean
announce (gpointer data)
{
  LomurrEvent *self = LOMURR_EVENT (data);
  g_mutex_lock (&self->mutex);
  self->idle_id = 0;
  self->resolved = TRUE;
  self->thread_started = FALSE;
  for (GList *l = self->then_list; l != nullptr; l = l->next)
    schedule_then (static_cast<ThenRecord *> (l->data));
  g_list_free (self->then_list);
  self->then_list = nullptr;
  // The events waited on are no longer needed. They are detached under the lock and released after
  // it, since dropping a last reference runs another event's teardown.
  GList *wait_list = self->wait_list;
  self->wait_list = nullptr;
  g_mutex_unlock (&self->mutex);
  g_list_free_full (wait_list, g_object_unref);
  return G_SOURCE_REMOVE;
}

// Schedules the announcement in the event's context, once; the source keeps
// the event alive until it has run. Called with the mutex held.
void
schedule_announcement (LomurrEvent *self)
{
  if (self->announcing)
    return;
  self->announcing = TRUE;
  GSource *source = g_idle_source_new ();
  g_source_set_priority (source, G_PRIORITY_DEFAULT);
  g_source_set_callback (source, announce, g_object_ref (self), g_object_unref);
  self->idle_id = g_source_attach (source, self->context);
  g_source_unref (source);
}

// Runs on a thread of the OpenCL runtime. Owns one reference to the event,
// taken when the callback was registered.
void CL_CALLBACK
on_complete (cl_event event, cl_int status, void *data)
{
  (void) event;
  LomurrEvent *self = LOMURR_EVENT (data);
  g_mutex_lock (&self->mutex);
  // A negative status means the command ended abnormally: -5 becomes the "Out of resources" error,
  // while CL_COMPLETE, 0, sets none. An error that is already recorded stays.
  if (status < 0 && self->error == nullptr)
    self->error = lomurr_error_new (status);
  schedule_announcement (self);
  g_mutex_unlock (&self->mutex);
  // Drops the reference taken at registration. This must come last, after the unlock, because the
  // mutex lives inside the object.
  g_object_unref (self);
}

// Completes an event by hand, with a null error for success. The error is copied, so the caller
// keeps its own.
void
resolve (LomurrEvent *self, GError *error)
{
  g_return_if_fail (LOMURR_IS_EVENT (self));
  g_mutex_lock (&self->mutex);
  if (error != nullptr && self->error == nullptr)
    self->error = g_error_copy (error);
  schedule_announcement (self);
  // The lock must be released before the user event is completed. Completing it may run
  // on_complete at once on this thread, and a GMutex cannot be locked twice by the same thread.
  // That callback then finds announcing already set and schedules nothing more.
  g_mutex_unlock (&self->mutex);

  // Without an OpenCL event there is nothing else to complete; the announcement alone informs the
  // callbacks.
  if (self->event == nullptr)
    return;
  GError *failure = nullptr;
  if (lomurr_error_check_opencl (clSetUserEventStatus (self->event, CL_COMPLETE), &failure))
    {
      g_log (nullptr, G_LOG_LEVEL_WARNING, "Error resolving OpenCL user event: %s\n", failure->message);
      g_error_free (failure);
    }
}

// The body of "lomurr-event-thread": waits for the OpenCL event, whose
// reference it owns, so that the runtime gets to complete it.
gpointer
wait_for_event (gpointer data)
{
  cl_event event = static_cast<cl_event> (data);
  clWaitForEvents (1, &event);
  clReleaseEvent (event);
  return nullptr;
}

} // namespace

static void
lomurr_event_init (LomurrEvent *self)
{
  g_mutex_init (&self->mutex);
  self->resolver = resolve;
  // Remembers the creator's context, because completion arrives on a runtime thread while the
  // announcement must run where the event was made.
  self->context = g_main_context_ref_thread_default ();
}

static void
lomurr_event_constructed (GObject *object)
{
  LomurrEvent *self = LOMURR_EVENT (object);
  G_OBJECT_CLASS (lomurr_event_parent_class)->constructed (object);

  // No command event was given but the queue is known: a user event stands in for it, so other
  // commands can wait on this one. If that fails, the reason goes to the last-error slot and the
  // object carries on without an OpenCL event.
  if (self->event == nullptr && self->queue != nullptr)
    {
      cl_int status;
      cl_context context
          = lomurr_context_get_context (lomurr_device_get_context (lomurr_queue_get_device (self->queue)));
      self->event = clCreateUserEvent (context, &status);
      if (lomurr_error_check_opencl_internal (status))
        self->event = nullptr;
    }
  if (self->event == nullptr)
    return;
  // The reference for on_complete is taken before registering, since the callback may fire before
  // clSetEventCallback returns. If registration fails the callback will not come, so the reference
  // is given back.
  g_object_ref (self);
  if (lomurr_error_check_opencl_internal (clSetEventCallback (self->event, CL_COMPLETE, on_complete, self)))
    g_object_unref (self);
}

static void
lomurr_event_dispose (GObject *object)
{
  LomurrEvent *self = LOMURR_EVENT (object);
  g_clear_object (&self->queue);
  // Releases a wait list that the announcement has not already taken; the field is nulled because
  // dispose can run again.
  g_list_free_full (self->wait_list, g_object_unref);
  self->wait_list = nullptr;
  G_OBJECT_CLASS (lomurr_event_parent_class)->dispose (object);
}

static void
lomurr_event_finalize (GObject *object)
{
  LomurrEvent *self = LOMURR_EVENT (object);
  if (self->idle_id != 0)
    {
      GSource *source = g_main_context_find_source_by_id (self->context, self->idle_id);
      if (source != nullptr)
        g_source_destroy (source);
    }
  // Kept as a pointer rather than an id because the source may live in a different context from
  // the one stored in the event. Its callback data is this object, so it must not stay attached.
  if (self->unref_source != nullptr)
    {
      g_source_destroy (self->unref_source);
      g_source_unref (self->unref_source);
    }
  // Only gives up the handle, without joining; the waiting thread may still be running and holds
  // its own OpenCL reference.
  if (self->thread != nullptr)
    g_thread_unref (self->thread);
  if (self->event != nullptr)
    clReleaseEvent (self->event);
  g_clear_error (&self->error);
  g_main_context_unref (self->context);
  g_mutex_clear (&self->mutex);
  G_OBJECT_CLASS (lomurr_event_parent_class)->finalize (object);
}

static void
lomurr_event_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LomurrEvent *self = LOMURR_EVENT (object);
  switch (id)
    {
    case PROP_EVENT:
      // Takes over the caller's reference to the cl_event without a retain; finalize releases it.
      self->event = (cl_event) g_value_get_pointer (value);
      break;
    case PROP_QUEUE:
      self->queue = LOMURR_QUEUE (g_value_dup_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_event_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LomurrEvent *self = LOMURR_EVENT (object);
  switch (id)
    {
    case PROP_EVENT:
      g_value_set_pointer (value, self->event);
      break;
    case PROP_QUEUE:
      g_value_set_object (value, self->queue);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_event_class_init (LomurrEventClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->constructed = lomurr_event_constructed;
  object_class->dispose = lomurr_event_dispose;
  object_class->finalize = lomurr_event_finalize;
  object_class->set_property = lomurr_event_set_property;
  object_class->get_property = lomurr_event_get_property;

  const GParamFlags flags
      = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_EVENT,
      g_param_spec_pointer ("event", "Event", "The internal OpenCL cl_event object", flags));
  g_object_class_install_property (object_class, PROP_QUEUE,
      g_param_spec_object ("queue", "Command queue", "The command queue associated with this event",
          LOMURR_TYPE_QUEUE, flags));
}

// Borrowed handle; null when the event has no OpenCL event behind it.
cl_event
lomurr_event_get_event (LomurrEvent *event)
{
  g_return_val_if_fail (LOMURR_IS_EVENT (event), nullptr);
  return event->event;
}

LomurrQueue *
lomurr_event_get_queue (LomurrEvent *event)
{
  g_return_val_if_fail (LOMURR_IS_EVENT (event), nullptr);
  return event->queue;
}

// Registers a callback that runs from the main context of the calling thread, so that thread needs
// a running loop. It is not called from inside this function, even when the event is already
// resolved. The event stays alive until the callback has run.
void
lomurr_event_then (LomurrEvent *event, LomurrEventThenFunc callback, gpointer user_data)
{
  g_return_if_fail (LOMURR_IS_EVENT (event));
  g_return_if_fail (callback != nullptr);
  ThenRecord *record = g_new0 (ThenRecord, 1);
  record->callback = callback;
  record->user_data = user_data;
  record->context = g_main_context_ref_thread_default ();
  record->event = LOMURR_EVENT (g_object_ref (event));

  g_mutex_lock (&event->mutex);
  if (event->resolved)
    schedule_then (record);
  else
    {
      // Appending keeps registration order, which is the order the announcement schedules them in.
      event->then_list = g_list_append (event->then_list, record);
      // One waiting thread serves all callbacks of the event: the first registration starts it and
      // later ones find thread_started set.
      if (event->event != nullptr && !event->thread_started)
        {
          // This reference belongs to the thread, which releases it after the wait, so the handle
          // stays valid for it whatever happens to this object.
          clRetainEvent (event->event);
          if (event->thread != nullptr)
            g_thread_unref (event->thread);
          event->thread = g_thread_new ("lomurr-event-thread", wait_for_event, event->event);
          event->thread_started = TRUE;
        }
    }
  g_mutex_unlock (&event->mutex);
}

// Hands the right to resolve to one caller: the first call gets the function and later calls get
// null.
LomurrEventResolveFunc
lomurr_event_steal_resolver_func (LomurrEvent *event)
{
  g_return_val_if_fail (LOMURR_IS_EVENT (event), nullptr);
  LomurrEventResolveFunc resolver = event->resolver;
  event->resolver = nullptr;
  return resolver;
}

// Keeps the events that the command waits on alive until it is announced. The list is copied, so
// the caller keeps its own.
void
lomurr_event_set_event_wait_list (LomurrEvent *event, GList *events)
{
  g_return_if_fail (LOMURR_IS_EVENT (event));
  GList *copy = g_list_copy (events);
  // The new references are taken before the old list is dropped, so passing the same events again
  // does not free them in between.
  g_list_foreach (copy, (GFunc) (void (*) (void)) g_object_ref, nullptr);
  g_mutex_lock (&event->mutex);
  GList *old = event->wait_list;
  event->wait_list = copy;
  g_mutex_unlock (&event->mutex);
  g_list_free_full (old, g_object_unref);
}

// Collects the handles in list order for an OpenCL wait list. The caller frees the array with
// g_free but does not own the handles. An empty list gives null and 0, as OpenCL requires when
// there is nothing to wait for.
cl_event *
lomurr_event_list_to_array (GList *events, guint *count_out)
{
  guint count = g_list_length (events);
  if (count_out != nullptr)
    *count_out = count;
  if (count == 0)
    return nullptr;
  cl_event *array = g_new (cl_event, count);
  guint i = 0;
  for (GList *l = events; l != nullptr; l = l->next)
    array[i++] = lomurr_event_get_event (LOMURR_EVENT (l->data));
  return array;
}

namespace {

gboolean
idle_unref (gpointer data)
{
  LomurrEvent *self = LOMURR_EVENT (data);
  // The fields are cleared before the unref, because that may be the last reference and finalize
  // would otherwise try to destroy the source that is running now.
  self->unref_id = 0;
  g_clear_pointer (&self->unref_source, g_source_unref);
  g_object_unref (self);
  return G_SOURCE_REMOVE;
}

} // namespace

// Gives the caller's reference to an idle source that drops it later, so an event can be returned
// without the receiver having to release it. While a release is pending, further calls do nothing.
void
lomurr_event_idle_unref (LomurrEvent *event)
{
  g_return_if_fail (LOMURR_IS_EVENT (event));
  if (event->unref_id != 0)
    return;
  GMainContext *context = g_main_context_ref_thread_default ();
  GSource *source = g_idle_source_new ();
  // GLib serves lower numbers first, so default-priority sources (0) that are ready in the same
  // context run before this release.
  g_source_set_priority (source, 300);
  g_source_set_callback (source, idle_unref, event, nullptr);
  event->unref_id = g_source_attach (source, context);
  // No g_source_unref follows the attach: the creation reference is kept in this field, for
  // idle_unref or finalize to drop.
  event->unref_source = source;
  g_main_context_unref (context);
}

// Turns the result of an enqueue into an event the caller owns. A successful command gets an event
// around its cl_event. Everything else, including success without a command, gets one that is
// resolved right here. An explicit error wins over the status code.
LomurrEvent *
lomurr_event_new_for_command (
    LomurrQueue *queue, cl_int status, cl_event cl_event, GList *wait_list, const GError *error)
{
  LomurrEvent *event;
  if (status == CL_SUCCESS && cl_event != nullptr)
    {
      event = LOMURR_EVENT (g_object_new (LOMURR_TYPE_EVENT, "queue", queue, "event", cl_event, NULL));
      lomurr_event_set_event_wait_list (event, wait_list);
      // Takes the resolver away and discards it: the runtime completes this event, and
      // clSetUserEventStatus is valid only for user events.
      lomurr_event_steal_resolver_func (event);
      return event;
    }
  event = LOMURR_EVENT (g_object_new (LOMURR_TYPE_EVENT, "queue", queue, NULL));
  lomurr_event_set_event_wait_list (event, wait_list);
  LomurrEventResolveFunc resolver = lomurr_event_steal_resolver_func (event);
  GError *own = nullptr;
  // With status -59 and no explicit error, the event carries "Invalid operation"; with CL_SUCCESS
  // it resolves without an error.
  if (error == nullptr && status != CL_SUCCESS)
    own = lomurr_error_new (status);
  resolver (event, error != nullptr ? (GError *) error : own);
  // The resolver has copied the error, so the local one is freed here; the caller's error is left
  // alone.
  g_clear_error (&own);
  return event;
}
