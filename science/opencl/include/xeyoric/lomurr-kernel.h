/* OpenCL kernels: arguments, work sizes and runs on a device's default
 * queue. */
#ifndef XEYORIC_LOMURR_KERNEL_H
#define XEYORIC_LOMURR_KERNEL_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/**
 * lomurr_kernel_get_kernel:
 * @kernel: a #LomurrKernel
 *
 * The OpenCL handle, owned by @kernel; NULL for a bad one.
 *
 * Returns: the OpenCL kernel
 */
cl_kernel lomurr_kernel_get_kernel (LomurrKernel *kernel);

/* Argument setters; errors go to the last-error slot. */
/**
 * lomurr_kernel_set_argument:
 * @kernel: a #LomurrKernel
 * @index: the argument's position, counted from 0
 * @size: the size of the value, in bytes
 * @value: the value, copied
 *
 * Returns: TRUE when the argument was set
 */
gboolean lomurr_kernel_set_argument (LomurrKernel *kernel, guint index, gsize size, gconstpointer value);
/**
 * lomurr_kernel_set_argument_int32:
 * @kernel: a #LomurrKernel
 * @index: the argument's position, counted from 0
 * @count: the number of integers in @values
 * @values: the integers, copied
 *
 * Returns: TRUE when the argument was set
 */
gboolean lomurr_kernel_set_argument_int32 (
    LomurrKernel *kernel, guint index, gsize count, const gint32 *values);
/**
 * lomurr_kernel_set_argument_float:
 * @kernel: a #LomurrKernel
 * @index: the argument's position, counted from 0
 * @count: the number of floats in @values
 * @values: the floats, copied
 *
 * Returns: TRUE when the argument was set
 */
gboolean lomurr_kernel_set_argument_float (
    LomurrKernel *kernel, guint index, gsize count, const gfloat *values);
/**
 * lomurr_kernel_set_argument_buffer:
 * @kernel: a #LomurrKernel
 * @index: the argument's position, counted from 0
 * @buffer: the buffer passed to the kernel
 *
 * Returns: TRUE when the argument was set
 */
gboolean lomurr_kernel_set_argument_buffer (LomurrKernel *kernel, guint index, LomurrBuffer *buffer);

/**
 * lomurr_kernel_set_work_dimension:
 * @kernel: a #LomurrKernel
 * @dimension: the number of work dimensions, 1 to 3
 *
 * How many of the work sizes below the next launch uses (1 to 3; 1 at
 * first).
 */
void lomurr_kernel_set_work_dimension (LomurrKernel *kernel, guint dimension);
/**
 * lomurr_kernel_set_global_work_size:
 * @kernel: a #LomurrKernel
 * @x: the global work size in the first dimension, 0 to leave the sizes to the runtime
 * @y: the global work size in the second dimension
 * @z: the global work size in the third dimension
 *
 * A first size of 0 leaves the sizes to the runtime.
 */
void lomurr_kernel_set_global_work_size (LomurrKernel *kernel, gsize x, gsize y, gsize z);
/**
 * lomurr_kernel_set_local_work_size:
 * @kernel: a #LomurrKernel
 * @x: the work-group size in the first dimension, 0 to leave the sizes to the runtime
 * @y: the work-group size in the second dimension
 * @z: the work-group size in the third dimension
 */
void lomurr_kernel_set_local_work_size (LomurrKernel *kernel, gsize x, gsize y, gsize z);

/**
 * lomurr_kernel_run_in_device_sync:
 * @kernel: a #LomurrKernel
 * @device: the device whose default queue runs the kernel
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Runs on the device's default queue after the list of LomurrEvent @events
 * and waits; errors go to the last-error slot.
 *
 * Returns: TRUE when the kernel ran
 */
gboolean lomurr_kernel_run_in_device_sync (LomurrKernel *kernel, LomurrDevice *device, GList *events);
/**
 * lomurr_kernel_run_in_device:
 * @kernel: a #LomurrKernel
 * @device: the device whose default queue runs the kernel
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * The non-blocking form; the event is released as for buffer reads. NULL
 * when the device has no default queue.
 *
 * Returns: (transfer none) (nullable): the event of the run, or NULL
 */
LomurrEvent *lomurr_kernel_run_in_device (LomurrKernel *kernel, LomurrDevice *device, GList *events);

G_END_DECLS

#endif
