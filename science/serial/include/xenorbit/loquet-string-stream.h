/* Text received on a connection, delivered line by line through the
 * "new-line" signal; lines end with a zero byte or a chosen line end. */
#ifndef XENORBIT_LOQUET_STRING_STREAM_H
#define XENORBIT_LOQUET_STRING_STREAM_H

#include <xenorbit/loquet-serial-connection.h>

G_BEGIN_DECLS

#define LOQUET_TYPE_STRING_STREAM (loquet_string_stream_get_type ())
#define LOQUET_STRING_STREAM(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOQUET_TYPE_STRING_STREAM, LoquetStringStream))
#define LOQUET_IS_STRING_STREAM(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOQUET_TYPE_STRING_STREAM))

/* Cuts the text arriving on a serial connection into lines.  A GObject
 * with "read-line-end" and "write-line-end" properties and a "new-line"
 * signal (no arguments), emitted in the main context that polls the
 * connection each time the received text ends with the read line end
 * (which is not part of the line) or a zero byte arrives.  Not
 * thread-safe. */
typedef struct _LoquetStringStream LoquetStringStream;
typedef struct _LoquetStringStreamClass LoquetStringStreamClass;
typedef struct _LoquetStringStreamPrivate LoquetStringStreamPrivate;
struct _LoquetStringStream {
  GObject parent_instance;
  LoquetStringStreamPrivate *priv;
};
struct _LoquetStringStreamClass {
  GObjectClass parent_class;
};
GType loquet_string_stream_get_type (void) G_GNUC_CONST;
/**
 * loquet_string_stream_new:
 * @serial_connection: the connection the stream reads and writes
 *
 * Keeps a reference to @serial_connection for the stream's life.
 *
 * Returns: (transfer full): a new string stream
 */
LoquetStringStream *loquet_string_stream_new (LoquetSerialConnection *serial_connection);
/**
 * loquet_string_stream_construct: (skip)
 * @object_type: the GType to make, LOQUET_TYPE_STRING_STREAM or a subclass
 * @serial_connection: the connection the stream reads and writes
 *
 * C only: a subclass made in Python chains up to the parent's init
 * instead.
 *
 * Returns: (transfer full): a new string stream of type @object_type
 */
LoquetStringStream *loquet_string_stream_construct (
    GType object_type, LoquetSerialConnection *serial_connection);
/**
 * loquet_string_stream_read_line:
 * @self: a #LoquetStringStream
 *
 * A copy of the last line delivered (g_free it), NULL before the first.
 *
 * Returns: (transfer full) (nullable): a copy of the line
 */
gchar *loquet_string_stream_read_line (LoquetStringStream *self);
/**
 * loquet_string_stream_write_line:
 * @self: a #LoquetStringStream
 * @line: the line to write, without its line end
 *
 * Writes @line and the write line end (a zero byte when none is set);
 * nothing for an empty line or a closed connection.
 */
void loquet_string_stream_write_line (LoquetStringStream *self, const gchar *line);
/**
 * loquet_string_stream_get_read_line_end:
 * @self: a #LoquetStringStream
 *
 * The line ends are owned by the stream; the setters copy.
 *
 * Returns: (transfer none) (nullable): the read line end, NULL when none is set
 */
const gchar *loquet_string_stream_get_read_line_end (LoquetStringStream *self);
/**
 * loquet_string_stream_set_read_line_end:
 * @self: a #LoquetStringStream
 * @read_line_end: (nullable): the new read line end, or NULL
 */
void loquet_string_stream_set_read_line_end (LoquetStringStream *self, const gchar *read_line_end);
/**
 * loquet_string_stream_get_write_line_end:
 * @self: a #LoquetStringStream
 *
 * Returns: (transfer none) (nullable): the write line end, NULL when none is set
 */
const gchar *loquet_string_stream_get_write_line_end (LoquetStringStream *self);
/**
 * loquet_string_stream_set_write_line_end:
 * @self: a #LoquetStringStream
 * @write_line_end: (nullable): the new write line end, or NULL
 */
void loquet_string_stream_set_write_line_end (LoquetStringStream *self, const gchar *write_line_end);

G_END_DECLS

#endif
