/* OpenCL memory buffers with reads and writes that complete through
 * events. */
#ifndef XEYORIC_LOMURR_BUFFER_H
#define XEYORIC_LOMURR_BUFFER_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/* The OpenCL handle and the context, owned by @buffer (no reference is
 * added); NULL for a bad @buffer. */
cl_mem lomurr_buffer_get_buffer (LomurrBuffer *buffer);
/**
 * lomurr_buffer_get_context:
 *
 * Returns: (transfer none): the context
 */
LomurrContext *lomurr_buffer_get_context (LomurrBuffer *buffer);

/**
 * lomurr_buffer_new:
 *
 * A new buffer (unref it); NULL on failure with the error in the
 * last-error slot.
 *
 * Returns: (transfer full) (nullable): the new buffer
 */
LomurrBuffer *lomurr_buffer_new (LomurrContext *context, guint flags, guint64 size, gpointer host_ptr);

/* Non-blocking read (write) of @size bytes at byte @offset after the list
 * of LomurrEvent @events. The returned event is released by the library
 * from an idle of the calling thread's default main context; keep a
 * reference to use it later. */
/**
 * lomurr_buffer_read:
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: (transfer none): the event of the read
 */
LomurrEvent *lomurr_buffer_read (
    LomurrBuffer *buffer, LomurrQueue *queue, gpointer target, gsize size, gsize offset, GList *events);
/**
 * lomurr_buffer_write:
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: (transfer none): the event of the write
 */
LomurrEvent *lomurr_buffer_write (
    LomurrBuffer *buffer, LomurrQueue *queue, gconstpointer source, gsize size, gsize offset, GList *events);
/* The blocking forms; errors go to the last-error slot. */
/**
 * lomurr_buffer_read_sync:
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 */
gboolean lomurr_buffer_read_sync (
    LomurrBuffer *buffer, LomurrQueue *queue, gpointer target, gsize size, gsize offset, GList *events);
/**
 * lomurr_buffer_write_sync:
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 */
gboolean lomurr_buffer_write_sync (
    LomurrBuffer *buffer, LomurrQueue *queue, gconstpointer source, gsize size, gsize offset, GList *events);
/**
 * lomurr_buffer_read_all_sync:
 * @size_out: (out) (optional): where the byte count is put
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Reads the whole object into @target and stores its byte count in
 * @size_out when given.
 */
gboolean lomurr_buffer_read_all_sync (
    LomurrBuffer *buffer, LomurrQueue *queue, gpointer target, gsize *size_out, GList *events);

/**
 * lomurr_buffer_list_to_array:
 * @buffers: (element-type LomurrBuffer) (nullable): the buffers, or NULL
 * @count_out: (out) (optional): where the number of objects is put
 *
 * A new array (g_free it) of the memory objects of a list of LomurrBuffer,
 * NULL for an empty list.
 *
 * Returns: (transfer full) (array length=count_out) (nullable): the memory objects, or NULL
 */
cl_mem *lomurr_buffer_list_to_array (GList *buffers, guint *count_out);

G_END_DECLS

#endif
