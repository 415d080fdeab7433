/* OpenCL memory buffers with reads and writes that complete through
 * events. */
#ifndef XEYORIC_LOMURR_BUFFER_H
#define XEYORIC_LOMURR_BUFFER_H

#include <xeyoric/lomurr-types.h>

G_BEGIN_DECLS

/**
 * lomurr_buffer_get_buffer:
 * @buffer: a #LomurrBuffer
 *
 * The OpenCL handle and the context, owned by @buffer (no reference is
 * added); NULL for a bad @buffer.
 *
 * Returns: the OpenCL memory object
 */
cl_mem lomurr_buffer_get_buffer (LomurrBuffer *buffer);
/**
 * lomurr_buffer_get_context:
 * @buffer: a #LomurrBuffer
 *
 * Returns: (transfer none): the context
 */
LomurrContext *lomurr_buffer_get_context (LomurrBuffer *buffer);

/**
 * lomurr_buffer_new:
 * @context: the context the buffer is made in
 * @flags: the CL_MEM_* flags of the buffer
 * @size: the buffer's size, in bytes
 * @host_ptr: host memory of @size bytes that CL_MEM_USE_HOST_PTR or CL_MEM_COPY_HOST_PTR in @flags
 *   names, else NULL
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
 * @buffer: a #LomurrBuffer
 * @queue: the queue the read is enqueued on
 * @target: where the bytes are put, @size of them; it must stay valid until the event completes
 * @size: the number of bytes read
 * @offset: the position in the buffer the read starts at, in bytes
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: (transfer none): the event of the read
 */
LomurrEvent *lomurr_buffer_read (
    LomurrBuffer *buffer, LomurrQueue *queue, gpointer target, gsize size, gsize offset, GList *events);
/**
 * lomurr_buffer_write:
 * @buffer: a #LomurrBuffer
 * @queue: the queue the write is enqueued on
 * @source: the bytes written, @size of them; they must stay valid until the event completes
 * @size: the number of bytes written
 * @offset: the position in the buffer the write starts at, in bytes
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: (transfer none): the event of the write
 */
LomurrEvent *lomurr_buffer_write (
    LomurrBuffer *buffer, LomurrQueue *queue, gconstpointer source, gsize size, gsize offset, GList *events);
/* The blocking forms; errors go to the last-error slot. */
/**
 * lomurr_buffer_read_sync:
 * @buffer: a #LomurrBuffer
 * @queue: the queue the read runs on
 * @target: where the bytes are put, @size of them
 * @size: the number of bytes read
 * @offset: the position in the buffer the read starts at, in bytes
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: TRUE when the bytes were read
 */
gboolean lomurr_buffer_read_sync (
    LomurrBuffer *buffer, LomurrQueue *queue, gpointer target, gsize size, gsize offset, GList *events);
/**
 * lomurr_buffer_write_sync:
 * @buffer: a #LomurrBuffer
 * @queue: the queue the write runs on
 * @source: the bytes written, @size of them
 * @size: the number of bytes written
 * @offset: the position in the buffer the write starts at, in bytes
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Returns: TRUE when the bytes were written
 */
gboolean lomurr_buffer_write_sync (
    LomurrBuffer *buffer, LomurrQueue *queue, gconstpointer source, gsize size, gsize offset, GList *events);
/**
 * lomurr_buffer_read_all_sync:
 * @buffer: a #LomurrBuffer
 * @queue: the queue the read runs on
 * @target: where the bytes are put; room for the whole object
 * @size_out: (out) (optional): where the byte count is put
 * @events: (element-type LomurrEvent) (nullable): the events to wait for, or NULL
 *
 * Reads the whole object into @target and stores its byte count in
 * @size_out when given.
 *
 * Returns: TRUE when the object was read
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
