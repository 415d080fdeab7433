/* Events: the completion of an OpenCL command, announced in a GLib main
 * context. */
#ifndef XEYORIC_LOMURR_EVENT_H
#define XEYORIC_LOMURR_EVENT_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/**
 * lomurr_event_get_event:
 * @event: a #LomurrEvent
 *
 * The OpenCL handle and the queue the command ran on, owned by @event (no
 * reference is added); NULL for a bad @event.
 *
 * Returns: the OpenCL event
 */
cl_event lomurr_event_get_event (LomurrEvent *event);
/**
 * lomurr_event_get_queue:
 * @event: a #LomurrEvent
 *
 * Returns: (transfer none): the queue
 */
LomurrQueue *lomurr_event_get_queue (LomurrEvent *event);

/**
 * lomurr_event_then:
 * @event: a #LomurrEvent
 * @callback: (scope async): called once the event has completed
 * @user_data: the data handed to @callback
 *
 * Calls @callback in the calling thread's default main context once the
 * event has completed (from an idle, also when it already has).
 */
void lomurr_event_then (LomurrEvent *event, LomurrEventThenFunc callback, gpointer user_data);
/**
 * lomurr_event_steal_resolver_func: (skip)
 * @event: a #LomurrEvent
 *
 * Returns the event's resolve function the first time, NULL after.
 */
LomurrEventResolveFunc lomurr_event_steal_resolver_func (LomurrEvent *event);
/**
 * lomurr_event_set_event_wait_list:
 * @event: a #LomurrEvent
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Keeps references to the list of LomurrEvent the command waits for.
 */
void lomurr_event_set_event_wait_list (LomurrEvent *event, GList *events);
/**
 * lomurr_event_list_to_array:
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 * @count_out: (out) (optional): where the number of events is put
 *
 * A new array (g_free it) of the OpenCL events of a list of LomurrEvent,
 * NULL for an empty list.
 *
 * Returns: (transfer full) (array length=count_out) (nullable): the OpenCL events, or NULL
 */
cl_event *lomurr_event_list_to_array (GList *events, guint *count_out);
/**
 * lomurr_event_idle_unref:
 * @event: a #LomurrEvent
 *
 * Drops one reference to @event from an idle of the calling thread's
 * default main context, unless such a release is already pending.
 */
void lomurr_event_idle_unref (LomurrEvent *event);

G_END_DECLS

#endif
