/* OpenCL command queues of a device. */
#ifndef XEYORIC_LOMURR_QUEUE_H
#define XEYORIC_LOMURR_QUEUE_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/**
 * lomurr_queue_get_queue:
 * @queue: a #LomurrQueue
 *
 * A LomurrQueue is one command queue of a device (lomurr-device.h); it
 * holds a reference to its device.  These getters return what the queue
 * holds, without a new reference: the OpenCL command queue (released when
 * the queue is finalized; retain it to keep it longer), the device,
 * and the command-queue properties it was created with (CL_QUEUE_* bits).
 * Something that is not a queue logs a critical warning
 * ("LOMURR_IS_QUEUE (queue)") and gives NULL or 0.  A queue may be used
 * from any thread as OpenCL allows; the object itself is not locked.
 *
 * Returns: the OpenCL command queue
 */
cl_command_queue lomurr_queue_get_queue (LomurrQueue *queue);
/**
 * lomurr_queue_get_device:
 * @queue: a #LomurrQueue
 *
 * Returns: (transfer none): the device
 */
LomurrDevice *lomurr_queue_get_device (LomurrQueue *queue);
/**
 * lomurr_queue_get_flags:
 * @queue: a #LomurrQueue
 *
 * Returns: the CL_QUEUE_* properties of the queue
 */
guint lomurr_queue_get_flags (LomurrQueue *queue);

G_END_DECLS

#endif
