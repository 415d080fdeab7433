/* OpenCL devices of a context: queries, the default command queue and the
 * acquisition of memory objects shared with OpenGL. */
#ifndef XEYORIC_LOMURR_DEVICE_H
#define XEYORIC_LOMURR_DEVICE_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/**
 * lomurr_device_get_id:
 * @device: a #LomurrDevice
 *
 * The OpenCL handle and the context of @device, owned by it (no reference
 * is added; NULL for a bad @device), and its largest work-group size,
 * asked once and remembered (0 when the query fails).
 *
 * Returns: the OpenCL device id
 */
cl_device_id lomurr_device_get_id (LomurrDevice *device);
/**
 * lomurr_device_get_context:
 * @device: a #LomurrDevice
 *
 * Returns: (transfer none): the context
 */
LomurrContext *lomurr_device_get_context (LomurrDevice *device);
/**
 * lomurr_device_get_max_work_group_size:
 * @device: a #LomurrDevice
 *
 * Returns: the largest work-group size, 0 when the query fails
 */
gsize lomurr_device_get_max_work_group_size (LomurrDevice *device);
/* TRUE when @name occurs anywhere in the device's extension list. */
/**
 * lomurr_device_has_extension:
 * @device: a #LomurrDevice
 * @name: the extension's name, such as "cl_khr_gl_sharing"
 *
 * Returns: TRUE when @name occurs in the device's extension list
 */
gboolean lomurr_device_has_extension (LomurrDevice *device, const gchar *name);
/**
 * lomurr_device_get_max_compute_units:
 * @device: a #LomurrDevice
 *
 * Returns: the number of compute units of the device
 */
guint lomurr_device_get_max_compute_units (LomurrDevice *device);
/**
 * lomurr_device_get_default_queue:
 * @device: a #LomurrDevice
 *
 * The device's own command queue, created on first use and owned by the
 * device; NULL when it cannot be created.
 *
 * Returns: (transfer none) (nullable): the default queue, or NULL
 */
LomurrQueue *lomurr_device_get_default_queue (LomurrDevice *device);

/* Acquire (release) the OpenGL-shared memory objects of a list of
 * LomurrBuffer after a list of LomurrEvent, on the default queue. The
 * synchronous forms wait for the command; the others return a new event
 * (unref it) that is already resolved with the error on failure. */
/**
 * lomurr_device_acquire_gl_objects_sync:
 * @device: a #LomurrDevice
 * @buffers: (element-type LomurrBuffer) (nullable): the buffers, or NULL
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: TRUE when the objects were acquired
 */
gboolean lomurr_device_acquire_gl_objects_sync (LomurrDevice *device, GList *buffers, GList *events);
/**
 * lomurr_device_release_gl_objects_sync:
 * @device: a #LomurrDevice
 * @buffers: (element-type LomurrBuffer) (nullable): the buffers, or NULL
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: TRUE when the objects were released
 */
gboolean lomurr_device_release_gl_objects_sync (LomurrDevice *device, GList *buffers, GList *events);
/**
 * lomurr_device_acquire_gl_objects:
 * @device: a #LomurrDevice
 * @buffers: (element-type LomurrBuffer) (nullable): the buffers, or NULL
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: (transfer full): the new event
 */
LomurrEvent *lomurr_device_acquire_gl_objects (LomurrDevice *device, GList *buffers, GList *events);
/**
 * lomurr_device_release_gl_objects:
 * @device: a #LomurrDevice
 * @buffers: (element-type LomurrBuffer) (nullable): the buffers, or NULL
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: (transfer full): the new event
 */
LomurrEvent *lomurr_device_release_gl_objects (LomurrDevice *device, GList *buffers, GList *events);

G_END_DECLS

#endif
