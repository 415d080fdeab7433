/* Bytes received on a connection, delivered singly or in groups of a
 * fixed size through the "new-data" signal. */
#ifndef XENORBIT_LOQUET_BYTE_STREAM_H
#define XENORBIT_LOQUET_BYTE_STREAM_H

#include <xenorbit/loquet-serial-connection.h>

G_BEGIN_DECLS

#define LOQUET_TYPE_BYTE_STREAM (loquet_byte_stream_get_type ())
#define LOQUET_BYTE_STREAM(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOQUET_TYPE_BYTE_STREAM, LoquetByteStream))
#define LOQUET_IS_BYTE_STREAM(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOQUET_TYPE_BYTE_STREAM))

/* Groups the bytes arriving on a serial connection.  A GObject with the
 * "read-length" property and a "new-data" signal (no arguments), emitted
 * each time a group is complete, in the main context that polls the
 * connection; read the group there with the read functions.  Writes go
 * straight to the connection.  Not thread-safe. */
typedef struct _LoquetByteStream LoquetByteStream;
typedef struct _LoquetByteStreamClass LoquetByteStreamClass;
typedef struct _LoquetByteStreamPrivate LoquetByteStreamPrivate;
struct _LoquetByteStream {
  GObject parent_instance;
  LoquetByteStreamPrivate *priv;
};
struct _LoquetByteStreamClass {
  GObjectClass parent_class;
};
GType loquet_byte_stream_get_type (void) G_GNUC_CONST;
/**
 * loquet_byte_stream_new:
 * @serial_connection: the connection the stream reads and writes
 *
 * Keeps a reference to @serial_connection for the stream's life.
 *
 * Returns: (transfer full): a new byte stream
 */
LoquetByteStream *loquet_byte_stream_new (LoquetSerialConnection *serial_connection);
/**
 * loquet_byte_stream_construct: (skip)
 * @object_type: the GType to make, LOQUET_TYPE_BYTE_STREAM or a subclass
 * @serial_connection: the connection the stream reads and writes
 *
 * C only: a subclass made in Python chains up to the parent's init
 * instead.
 *
 * Returns: (transfer full): a new byte stream of type @object_type
 */
LoquetByteStream *loquet_byte_stream_construct (GType object_type, LoquetSerialConnection *serial_connection);
/**
 * loquet_byte_stream_read_byte:
 * @self: a #LoquetByteStream
 *
 * The first byte of the last group delivered (0 before the first).
 */
guint8 loquet_byte_stream_read_byte (LoquetByteStream *self);
/**
 * loquet_byte_stream_read_bytes:
 * @self: a #LoquetByteStream
 * @length: (out) (optional): where the length is put
 *
 * A copy of the last group delivered (g_free it), its length in *length;
 * NULL before the first.
 *
 * Returns: (transfer full) (nullable) (array length=length): a copy of the bytes
 */
guint8 *loquet_byte_stream_read_bytes (LoquetByteStream *self, gsize *length);
/**
 * loquet_byte_stream_write_byte:
 * @self: a #LoquetByteStream
 * @byte: the byte to write to the connection
 *
 * Writes one byte to the connection; nothing without a connection.
 */
void loquet_byte_stream_write_byte (LoquetByteStream *self, guint8 byte);
/**
 * loquet_byte_stream_write_bytes:
 * @self: a #LoquetByteStream
 * @data: (array length=length): the bytes
 * @length: the number of bytes at @data
 */
void loquet_byte_stream_write_bytes (LoquetByteStream *self, const guint8 *data, gsize length);
/**
 * loquet_byte_stream_flush_buffer:
 * @self: a #LoquetByteStream
 *
 * Delivers the bytes buffered so far as a group, if there are any.
 */
void loquet_byte_stream_flush_buffer (LoquetByteStream *self);
/**
 * loquet_byte_stream_get_read_length:
 * @self: a #LoquetByteStream
 *
 * The group size; 1 delivers every byte, 0 or less only on a flush.
 */
gint loquet_byte_stream_get_read_length (LoquetByteStream *self);
/**
 * loquet_byte_stream_set_read_length:
 * @self: a #LoquetByteStream
 * @read_length: the bytes of a group; 1 delivers every byte, 0 or less only on a flush
 *
 * Sets the group size, notifying "read-length".
 */
void loquet_byte_stream_set_read_length (LoquetByteStream *self, gint read_length);

G_END_DECLS

#endif
