/* Incremental parser that turns XML stream bytes into stanzas. */
#ifndef MUVEX_XMPP_READER_H
#define MUVEX_XMPP_READER_H

#include <glib-object.h>
#include <muvex/muvex-stanza.h>

G_BEGIN_DECLS

/* Where the reader is in the stream: waiting for the stream header, inside
 * the stream, after its end tag, or stopped by an error (see
 * muvex_xmpp_reader_get_error()).  Readers without a stream header start
 * out OPENED. */
typedef enum {
  MUVEX_XMPP_READER_STATE_INITIAL,
  MUVEX_XMPP_READER_STATE_OPENED,
  MUVEX_XMPP_READER_STATE_CLOSED,
  MUVEX_XMPP_READER_STATE_ERROR
} MuvexXmppReaderState;

/* Codes of MUVEX_XMPP_READER_ERROR: the first element is not the expected
 * stream header, or the bytes are not well-formed XML. */
typedef enum {
  MUVEX_XMPP_READER_ERROR_INVALID_STREAM_START,
  MUVEX_XMPP_READER_ERROR_PARSE_ERROR
} MuvexXmppReaderError;
GQuark muvex_xmpp_reader_error_quark (void);
#define MUVEX_XMPP_READER_ERROR (muvex_xmpp_reader_error_quark ())

/* The reader GObject.  A subclass names the stream element it expects in
 * its class (the default is stream in the streams namespace).  A reader is
 * fed from one thread; it does no I/O itself and never blocks. */
typedef struct _MuvexXmppReader MuvexXmppReader;
typedef struct _MuvexXmppReaderClass MuvexXmppReaderClass;
typedef struct _MuvexXmppReaderPrivate MuvexXmppReaderPrivate;
struct _MuvexXmppReaderClass {
  GObjectClass parent_class;
  const gchar *stream_element_name;
  const gchar *stream_element_ns;
};
struct _MuvexXmppReader {
  GObject parent;
  MuvexXmppReaderPrivate *priv;
};
GType muvex_xmpp_reader_get_type (void);
#define MUVEX_TYPE_XMPP_READER (muvex_xmpp_reader_get_type ())
#define MUVEX_XMPP_READER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_XMPP_READER, MuvexXmppReader))
#define MUVEX_XMPP_READER_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_XMPP_READER, MuvexXmppReaderClass))
#define MUVEX_IS_XMPP_READER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_XMPP_READER))
#define MUVEX_IS_XMPP_READER_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_XMPP_READER))
#define MUVEX_XMPP_READER_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_XMPP_READER, MuvexXmppReaderClass))

/**
 * muvex_xmpp_reader_new:
 *
 * Returns a new reader (unref it) for a whole stream, or for bare stanzas
 * with no stream header (no_stream, optionally in @default_namespace).
 *
 * Returns: (transfer full): the new XMPP reader
 */
MuvexXmppReader *muvex_xmpp_reader_new (void);
/**
 * muvex_xmpp_reader_new_no_stream:
 *
 * See muvex_xmpp_reader_new().
 *
 * Returns: (transfer full): the new XMPP reader
 */
MuvexXmppReader *muvex_xmpp_reader_new_no_stream (void);
/**
 * muvex_xmpp_reader_new_no_stream_ns:
 * @default_namespace: (nullable): the namespace of the stanzas, or NULL
 *
 * See muvex_xmpp_reader_new().
 *
 * Returns: (transfer full): the new XMPP reader
 */
MuvexXmppReader *muvex_xmpp_reader_new_no_stream_ns (const gchar *default_namespace);
/**
 * muvex_xmpp_reader_get_state:
 * @reader: a #MuvexXmppReader
 *
 * Where the reader is in the stream.
 *
 * Returns: the reader's state
 */
MuvexXmppReaderState muvex_xmpp_reader_get_state (MuvexXmppReader *reader);
/**
 * muvex_xmpp_reader_push:
 * @reader: a #MuvexXmppReader
 * @data: (array length=length): the bytes
 * @length: the number of bytes of @data
 *
 * Parses @length more bytes; complete stanzas queue up and the state says
 * whether the stream opened, closed or failed.
 */
void muvex_xmpp_reader_push (MuvexXmppReader *reader, const guint8 *data, gsize length);
/**
 * muvex_xmpp_reader_peek_stanza:
 * @reader: a #MuvexXmppReader
 *
 * The next complete stanza: peek leaves it queued (owned by the reader);
 * pop hands over the reader's reference (unref it).  NULL when none.
 *
 * Returns: (transfer none) (nullable): the stanza, or NULL
 */
MuvexStanza *muvex_xmpp_reader_peek_stanza (MuvexXmppReader *reader);
/**
 * muvex_xmpp_reader_pop_stanza:
 * @reader: a #MuvexXmppReader
 *
 * See muvex_xmpp_reader_peek_stanza().
 *
 * Returns: (transfer full) (nullable): the stanza, or NULL
 */
MuvexStanza *muvex_xmpp_reader_pop_stanza (MuvexXmppReader *reader);
/**
 * muvex_xmpp_reader_get_error:
 * @reader: a #MuvexXmppReader
 *
 * A copy of the parse error (g_error_free() it), or NULL.
 *
 * Returns: (transfer full) (nullable): the error, or NULL
 */
GError *muvex_xmpp_reader_get_error (MuvexXmppReader *reader);
/**
 * muvex_xmpp_reader_reset:
 * @reader: a #MuvexXmppReader
 *
 * Forgets everything read so far, ready for a new stream.
 */
void muvex_xmpp_reader_reset (MuvexXmppReader *reader);

G_END_DECLS

#endif
