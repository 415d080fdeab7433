/* Reads BSON documents stored back to back, as in a dump file, from a file
   or an I/O channel, one document per call.  */
#ifndef XEDALUN_MONGO_BSON_STREAM_H
#define XEDALUN_MONGO_BSON_STREAM_H

#include <gio/gio.h>
#include <xedalun/mongo-bson.h>

G_BEGIN_DECLS

#define MONGO_BSON_STREAM_ERROR (mongo_bson_stream_error_quark ())

/* Reads a sequence of documents from a file or channel, one at a time.
   Loading and reading are synchronous and block on the input; use a
   stream from one thread.  Its one error code says an input was loaded
   already.  */
typedef enum {
  MONGO_BSON_STREAM_ERROR_ALREADY_LOADED = 1
} MongoBsonStreamError;
#define MONGO_TYPE_BSON_STREAM (mongo_bson_stream_get_type ())
G_DECLARE_FINAL_TYPE (MongoBsonStream, mongo_bson_stream, MONGO, BSON_STREAM, GObject)

GQuark mongo_bson_stream_error_quark (void);
/**
 * mongo_bson_stream_new:
 *
 * Returns a new stream with no input (unref it).
 *
 * Returns: (transfer full): a new stream
 */
MongoBsonStream *mongo_bson_stream_new (void);
/**
 * mongo_bson_stream_load_from_file:
 * @stream: a #MongoBsonStream without an input
 * @file: the file of documents stored back to back
 * @cancellable: (nullable): the cancellable, or NULL
 * @error: where the error is put, or NULL
 *
 * Opens @file as the input.  FALSE with @error set when it cannot be read
 * or an input was loaded already (MONGO_BSON_STREAM_ERROR_ALREADY_LOADED).
 */
gboolean mongo_bson_stream_load_from_file (
    MongoBsonStream *stream, GFile *file, GCancellable *cancellable, GError **error);
/**
 * mongo_bson_stream_load_from_channel:
 * @stream: a #MongoBsonStream without an input
 * @channel: the channel read, which the stream keeps a reference to
 * @error: where the error is put, or NULL
 *
 * Reads the channel as its owner configured it: raw BSON needs a channel
 * without character-set conversion.
 */
gboolean mongo_bson_stream_load_from_channel (MongoBsonStream *stream, GIOChannel *channel, GError **error);
/**
 * mongo_bson_stream_next:
 * @stream: a #MongoBsonStream
 *
 * The next document (mongo_bson_unref() it), or NULL at the end or on any
 * failure.
 *
 * Returns: (transfer full) (nullable): the next document
 */
MongoBson *mongo_bson_stream_next (MongoBsonStream *stream);

G_END_DECLS

#endif
