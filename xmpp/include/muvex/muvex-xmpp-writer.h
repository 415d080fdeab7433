/* Serialiser that turns stanzas and node trees into XML bytes. */
#ifndef MUVEX_XMPP_WRITER_H
#define MUVEX_XMPP_WRITER_H

#include <glib-object.h>
#include <muvex/muvex-stanza.h>

G_BEGIN_DECLS

/* The writer GObject.  It keeps the namespace declarations made so far and
 * one output buffer, so use a writer for one stream and from one thread;
 * it does no I/O and never blocks. */
typedef struct _MuvexXmppWriter MuvexXmppWriter;
typedef struct _MuvexXmppWriterClass MuvexXmppWriterClass;
typedef struct _MuvexXmppWriterPrivate MuvexXmppWriterPrivate;
struct _MuvexXmppWriterClass {
  GObjectClass parent_class;
};
struct _MuvexXmppWriter {
  GObject parent;
  MuvexXmppWriterPrivate *priv;
};
GType muvex_xmpp_writer_get_type (void);
#define MUVEX_TYPE_XMPP_WRITER (muvex_xmpp_writer_get_type ())
#define MUVEX_XMPP_WRITER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_XMPP_WRITER, MuvexXmppWriter))
#define MUVEX_XMPP_WRITER_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_XMPP_WRITER, MuvexXmppWriterClass))
#define MUVEX_IS_XMPP_WRITER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_XMPP_WRITER))
#define MUVEX_IS_XMPP_WRITER_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_XMPP_WRITER))
#define MUVEX_XMPP_WRITER_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_XMPP_WRITER, MuvexXmppWriterClass))

/**
 * muvex_xmpp_writer_new:
 *
 * Returns a new writer (unref it) for a stream, or for bare trees (no_stream).
 *
 * Returns: (transfer full): the new XMPP writer
 */
MuvexXmppWriter *muvex_xmpp_writer_new (void);
/**
 * muvex_xmpp_writer_new_no_stream:
 *
 * See muvex_xmpp_writer_new().
 *
 * Returns: (transfer full): the new XMPP writer
 */
MuvexXmppWriter *muvex_xmpp_writer_new_no_stream (void);
/**
 * muvex_xmpp_writer_stream_open:
 * @writer: a #MuvexXmppWriter
 * @to: (nullable): the "to" attribute, or NULL to leave it out
 * @from: (nullable): the "from" attribute, or NULL to leave it out
 * @version: (nullable): the "version" attribute, or NULL to leave it out
 * @lang: (nullable): the "xml:lang" attribute, or NULL to leave it out
 * @id: (nullable): the "id" attribute, or NULL to leave it out
 * @data: (out) (transfer none) (array length=length): where the bytes are put
 * @length: (out): where their number is put
 *
 * Serialise to bytes stored in *@data / *@length.  The bytes are owned by
 * the writer and stay valid until its next call; stream open and close need
 * a stream writer, write_node_tree a no_stream one.
 */
void muvex_xmpp_writer_stream_open (MuvexXmppWriter *writer, const gchar *to, const gchar *from,
    const gchar *version, const gchar *lang, const gchar *id, const guint8 **data, gsize *length);
/**
 * muvex_xmpp_writer_stream_close:
 * @writer: a #MuvexXmppWriter
 * @data: (out) (transfer none) (array length=length): where the bytes are put
 * @length: (out): where their number is put
 *
 * See muvex_xmpp_writer_stream_open().
 */
void muvex_xmpp_writer_stream_close (MuvexXmppWriter *writer, const guint8 **data, gsize *length);
/**
 * muvex_xmpp_writer_write_stanza:
 * @writer: a #MuvexXmppWriter
 * @stanza: the stanza to serialise
 * @data: (out) (transfer none) (array length=length): where the bytes are put
 * @length: (out): where their number is put
 *
 * See muvex_xmpp_writer_stream_open().
 */
void muvex_xmpp_writer_write_stanza (
    MuvexXmppWriter *writer, MuvexStanza *stanza, const guint8 **data, gsize *length);
/**
 * muvex_xmpp_writer_write_node_tree:
 * @writer: a #MuvexXmppWriter
 * @tree: the tree to serialise
 * @data: (out) (transfer none) (array length=length): where the bytes are put
 * @length: (out): where their number is put
 *
 * See muvex_xmpp_writer_stream_open().
 */
void muvex_xmpp_writer_write_node_tree (
    MuvexXmppWriter *writer, MuvexNodeTree *tree, const guint8 **data, gsize *length);
/**
 * muvex_xmpp_writer_flush:
 * @writer: a #MuvexXmppWriter
 *
 * Releases the output buffer of the last call.
 */
void muvex_xmpp_writer_flush (MuvexXmppWriter *writer);

G_END_DECLS

#endif
