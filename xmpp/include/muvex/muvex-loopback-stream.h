/* An in-process GIOStream whose input returns what its output was given. */
#ifndef MUVEX_LOOPBACK_STREAM_H
#define MUVEX_LOOPBACK_STREAM_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* The stream GObject.  Reads hand back the written chunks in order, the
 * first part of a chunk on its own, so that readers meet split data; a
 * blocking read waits until something is written, an asynchronous one
 * completes in the reader's thread-default main context.  Closing the
 * output ends the input.  The two halves may be used from two threads. */
typedef struct _MuvexLoopbackStream MuvexLoopbackStream;
typedef struct _MuvexLoopbackStreamClass MuvexLoopbackStreamClass;
typedef struct _MuvexLoopbackStreamPrivate MuvexLoopbackStreamPrivate;
struct _MuvexLoopbackStreamClass {
  GIOStreamClass parent_class;
};
struct _MuvexLoopbackStream {
  GIOStream parent;
  MuvexLoopbackStreamPrivate *priv;
};
GType muvex_loopback_stream_get_type (void);
#define MUVEX_TYPE_LOOPBACK_STREAM (muvex_loopback_stream_get_type ())
#define MUVEX_LOOPBACK_STREAM(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_LOOPBACK_STREAM, MuvexLoopbackStream))
#define MUVEX_IS_LOOPBACK_STREAM(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_LOOPBACK_STREAM))

/**
 * muvex_loopback_stream_new:
 *
 * Returns a new loopback stream (unref it).
 *
 * Returns: (transfer full): the new stream
 */
GIOStream *muvex_loopback_stream_new (void);

G_END_DECLS

#endif
