/* The object types of the OpenCL wrapper: contexts, devices, command
 * queues, buffers and images, programs, kernels and events. */
#ifndef XEYORIC_LOMURR_TYPES_H
#define XEYORIC_LOMURR_TYPES_H

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif
#include <CL/cl.h>
#include <gio/gio.h>

G_BEGIN_DECLS

#define LOMURR_TYPE_CONTEXT (lomurr_context_get_type ())
G_DECLARE_FINAL_TYPE (LomurrContext, lomurr_context, LOMURR, CONTEXT, GObject)

#define LOMURR_TYPE_DEVICE (lomurr_device_get_type ())
G_DECLARE_FINAL_TYPE (LomurrDevice, lomurr_device, LOMURR, DEVICE, GObject)

#define LOMURR_TYPE_QUEUE (lomurr_queue_get_type ())
G_DECLARE_FINAL_TYPE (LomurrQueue, lomurr_queue, LOMURR, QUEUE, GObject)

#define LOMURR_TYPE_BUFFER (lomurr_buffer_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomurrBuffer, lomurr_buffer, LOMURR, BUFFER, GObject)

/* The class operations of a buffer, overridden by images: create makes the
 * OpenCL memory object, read_all enqueues a read of the whole object and
 * stores its byte count in @size when given. Both return an OpenCL
 * status. */
struct _LomurrBufferClass {
  GObjectClass parent_class;

  cl_int (*create) (
      LomurrBuffer *self, cl_context context, cl_mem *buffer, guint flags, guint64 size, gpointer host_ptr);
  cl_int (*read_all) (LomurrBuffer *self, cl_mem buffer, cl_command_queue queue, gpointer target, gsize *size,
      gboolean blocking, cl_uint num_events, const cl_event *events, cl_event *event);
};

#define LOMURR_TYPE_IMAGE (lomurr_image_get_type ())
G_DECLARE_FINAL_TYPE (LomurrImage, lomurr_image, LOMURR, IMAGE, LomurrBuffer)

#define LOMURR_TYPE_PROGRAM (lomurr_program_get_type ())
G_DECLARE_FINAL_TYPE (LomurrProgram, lomurr_program, LOMURR, PROGRAM, GObject)

#define LOMURR_TYPE_KERNEL (lomurr_kernel_get_type ())
G_DECLARE_FINAL_TYPE (LomurrKernel, lomurr_kernel, LOMURR, KERNEL, GObject)

#define LOMURR_TYPE_EVENT (lomurr_event_get_type ())
G_DECLARE_FINAL_TYPE (LomurrEvent, lomurr_event, LOMURR, EVENT, GObject)

/* Called in the registering thread's default main context once the command
 * of @event has completed; @error is the error it ended with, or NULL. */
typedef void (*LomurrEventThenFunc) (LomurrEvent *event, GError *error, gpointer user_data);

/* Resolves an event that has no command of its own behind it: announces its
 * completion with a copy of @error (NULL for success). */
typedef void (*LomurrEventResolveFunc) (LomurrEvent *event, GError *error);

G_END_DECLS

#endif
