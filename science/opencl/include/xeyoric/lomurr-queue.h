/* OpenCL command queues of a device. */
#ifndef XEYORIC_LOMURR_QUEUE_H
#define XEYORIC_LOMURR_QUEUE_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

cl_command_queue lomurr_queue_get_queue (LomurrQueue *queue);
LomurrDevice *lomurr_queue_get_device (LomurrQueue *queue);
guint lomurr_queue_get_flags (LomurrQueue *queue);

G_END_DECLS

#endif
