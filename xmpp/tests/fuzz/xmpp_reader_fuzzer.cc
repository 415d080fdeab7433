// libFuzzer harness of the XML stream reader: the input is a peer's bytes,
// pushed in two pieces at a point the input chooses, to a streaming reader
// and to a reader of separate documents.  Every stanza read is written out
// again, copied and compared, so the node code behind the reader runs too.
#include <muvex/muvex.h>

#include <cstddef>
#include <cstdint>

namespace {

void
drain (MuvexXmppReader *reader, MuvexXmppWriter *writer)
{
  MuvexStanza *stanza;
  while ((stanza = muvex_xmpp_reader_pop_stanza (reader)) != nullptr)
    {
      const guint8 *data;
      gsize length;
      muvex_xmpp_writer_write_stanza (writer, stanza, &data, &length);
      MuvexNode *top = muvex_stanza_get_top_node (stanza);
      MuvexNode *copy = _muvex_node_copy (top);
      if (!muvex_node_equal (copy, top))
        __builtin_trap ();
      muvex_node_is_superset (top, copy);
      gchar *text = muvex_node_to_string (copy);
      g_free (text);
      muvex_node_free (copy);
      muvex_xmpp_writer_flush (writer);
      g_object_unref (stanza);
    }
}

void
feed (MuvexXmppReader *reader, MuvexXmppWriter *writer, const uint8_t *data, size_t size, size_t cut)
{
  muvex_xmpp_reader_push (reader, data, cut);
  drain (reader, writer);
  if (muvex_xmpp_reader_get_state (reader) < MUVEX_XMPP_READER_STATE_CLOSED)
    muvex_xmpp_reader_push (reader, data + cut, size - cut);
  drain (reader, writer);
  GError *error = muvex_xmpp_reader_get_error (reader);
  if (error != nullptr)
    g_error_free (error);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  size_t cut = 1 + data[0] * (size - 1) / 256;
  data++;
  size--;
  if (cut > size)
    cut = size;

  MuvexXmppReader *reader = muvex_xmpp_reader_new ();
  MuvexXmppWriter *writer = muvex_xmpp_writer_new ();
  feed (reader, writer, data, size, cut);
  g_object_unref (reader);

  reader = muvex_xmpp_reader_new_no_stream_ns ("jabber:client");
  feed (reader, writer, data, size, cut);
  g_object_unref (reader);
  g_object_unref (writer);
  return 0;
}
