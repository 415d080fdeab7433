/* OpenCL contexts on the first platform, optionally sharing data with an
 * OpenGL context. */
#ifndef XEYORIC_LOMURR_CONTEXT_H
#define XEYORIC_LOMURR_CONTEXT_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/**
 * lomurr_context_new_sync:
 * @device_type: the CL_DEVICE_TYPE_* mask of the devices wanted
 *
 * New contexts (unref them) for a device-type mask; NULL on failure with
 * the error in the last-error slot.
 *
 * Returns: (transfer full) (nullable): the new context, or NULL
 */
LomurrContext *lomurr_context_new_sync (guint device_type);
/**
 * lomurr_context_gpu_new_sync:
 * @gl_context: (nullable): the OpenGL context, or NULL
 * @gl_display: (nullable): the OpenGL display, or NULL
 *
 * Returns: (transfer full) (nullable): the new context, or NULL
 */
LomurrContext *lomurr_context_gpu_new_sync (gpointer gl_context, gpointer gl_display);
/* The process-wide default context of the CPU (or GPU) devices, created on
 * first use; each call returns a new reference (unref it). */
/**
 * lomurr_context_get_default_cpu_sync:
 *
 * Returns: (transfer full) (nullable): the default context, or NULL
 */
LomurrContext *lomurr_context_get_default_cpu_sync (void);
/**
 * lomurr_context_get_default_gpu_sync:
 *
 * Returns: (transfer full) (nullable): the default context, or NULL
 */
LomurrContext *lomurr_context_get_default_gpu_sync (void);

/**
 * lomurr_context_get_context:
 * @context: a #LomurrContext
 *
 * The OpenCL handle, owned by @context (NULL for a bad one), and how many
 * devices it has.
 *
 * Returns: the OpenCL context
 */
cl_context lomurr_context_get_context (LomurrContext *context);
/**
 * lomurr_context_get_num_devices:
 * @context: a #LomurrContext
 *
 * Returns: the number of devices of the context
 */
guint lomurr_context_get_num_devices (LomurrContext *context);
/**
 * lomurr_context_get_device_by_index:
 * @context: a #LomurrContext
 * @index: the device's position, below the number of devices
 *
 * A new device object (unref it) for the device at @index.
 *
 * Returns: (transfer full): the new device
 */
LomurrDevice *lomurr_context_get_device_by_index (LomurrContext *context, guint index);

G_END_DECLS

#endif
