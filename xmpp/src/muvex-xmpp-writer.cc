// MuvexXmppWriter: serialises stream headers, stanzas and node trees.
#include "muvex/muvex-xmpp-writer.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#define STREAM_END "</stream:stream>\n"

struct _MuvexXmppWriterPrivate {
  gboolean dispose_has_run;
  xmlTextWriterPtr xmlwriter;
  GQuark current_ns;
  GQuark stream_ns;
  gboolean stream_mode;
  xmlBufferPtr buffer;
};

enum {
  PROP_STREAMING_MODE = 1,
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexXmppWriter, muvex_xmpp_writer, G_TYPE_OBJECT)

namespace {

const xmlChar *
X (const gchar *s)
{
  return reinterpret_cast<const xmlChar *> (s);
}

/* Whether the character that starts at @p may stand in an XML 1.0 text:
 * the control characters but tab, line feed and carriage return may not,
 * even as references, nor may U+FFFE and U+FFFF.  Sets *@len to the
 * bytes the character that may not takes. */
inline bool
xml_char_allowed (const guint8 *p, gsize *len)
{
  if (*p < 0x20)
    {
      *len = 1;
      return *p == '\t' || *p == '\n' || *p == '\r';
    }
  if (*p == 0xef && p[1] == 0xbf && (p[2] == 0xbe || p[2] == 0xbf))
    {
      *len = 3;
      return false;
    }
  return true;
}

/* @text ready to be written: @text itself when it holds only characters
 * that XML allows, else a copy in *@copy (for the caller to free) with
 * U+FFFD in place of each one it does not allow.  Written as they are,
 * they would make the rest of the stream unreadable for the peer. */
const gchar *
xml_text (const gchar *text, gchar **copy)
{
  *copy = NULL;
  const guint8 *p = reinterpret_cast<const guint8 *> (text);
  gsize len;
  while (*p != '\0' && xml_char_allowed (p, &len))
    p++;
  if (*p == '\0')
    return text;

  GString *out = g_string_new_len (text, reinterpret_cast<const gchar *> (p) - text);
  while (*p != '\0')
    {
      if (xml_char_allowed (p, &len))
        g_string_append_c (out, gchar (*p++));
      else
        {
          g_string_append (out, "\xef\xbf\xbd");
          p += len;
        }
    }
  *copy = g_string_free (out, FALSE);
  return *copy;
}

void
create_output (MuvexXmppWriterPrivate *priv)
{
  priv->buffer = xmlBufferCreate ();
  priv->xmlwriter = xmlNewTextWriterMemory (priv->buffer, 0);
  xmlTextWriterSetIndent (priv->xmlwriter, 0);
}

void
free_output (MuvexXmppWriterPrivate *priv)
{
  if (priv->xmlwriter != NULL)
    xmlFreeTextWriter (priv->xmlwriter);
  priv->xmlwriter = NULL;
  if (priv->buffer != NULL)
    xmlBufferFree (priv->buffer);
  priv->buffer = NULL;
}

void
write_attribute (MuvexXmppWriter *self, MuvexNodeAttribute *a)
{
  MuvexXmppWriterPrivate *priv = self->priv;
  gchar *copy;
  const gchar *value = xml_text (a->value, &copy);

  if (a->ns != 0 && !_muvex_node_ns_equal (a->ns, priv->current_ns) && a->prefix != NULL)
    {
      if (_muvex_node_ns_equal (a->ns, priv->stream_ns))
        xmlTextWriterWriteAttributeNS (priv->xmlwriter, X ("stream"), X (a->key), NULL, X (value));
      else
        xmlTextWriterWriteAttributeNS (
            priv->xmlwriter, X (a->prefix), X (a->key), X (_muvex_node_ns_to_string (a->ns)), X (value));
    }
  else
    {
      xmlTextWriterWriteAttribute (priv->xmlwriter, X (a->key), X (value));
    }
  g_free (copy);
}

void
write_node (MuvexXmppWriter *self, MuvexNode *node)
{
  MuvexXmppWriterPrivate *priv = self->priv;
  GQuark saved_ns = priv->current_ns;

  if (node->ns != 0 && !_muvex_node_ns_equal (node->ns, priv->current_ns))
    {
      if (_muvex_node_ns_equal (node->ns, priv->stream_ns))
        {
          xmlTextWriterStartElementNS (priv->xmlwriter, X ("stream"), X (node->name), NULL);
        }
      else
        {
          priv->current_ns = node->ns;
          xmlTextWriterStartElementNS (
              priv->xmlwriter, NULL, X (node->name), X (_muvex_node_ns_to_string (node->ns)));
        }
    }
  else
    {
      xmlTextWriterStartElement (priv->xmlwriter, X (node->name));
    }

  for (GSList *l = node->attributes; l != NULL; l = l->next)
    write_attribute (self, static_cast<MuvexNodeAttribute *> (l->data));

  if (node->language != NULL)
    {
      gchar *copy;
      xmlTextWriterWriteAttribute (priv->xmlwriter, X ("xml:lang"), X (xml_text (node->language, &copy)));
      g_free (copy);
    }

  for (GSList *l = node->children; l != NULL; l = l->next)
    write_node (self, static_cast<MuvexNode *> (l->data));

  if (node->content != NULL)
    {
      gchar *copy;
      xmlTextWriterWriteString (priv->xmlwriter, X (xml_text (node->content, &copy)));
      g_free (copy);
    }

  xmlTextWriterEndElement (priv->xmlwriter);
  priv->current_ns = saved_ns;
}

void
write_tree (MuvexXmppWriter *self, MuvexNode *top, const guint8 **data, gsize *length)
{
  MuvexXmppWriterPrivate *priv = self->priv;

  xmlBufferEmpty (priv->buffer);

  if (!priv->stream_mode)
    xmlTextWriterStartDocument (priv->xmlwriter, "1.0", "utf-8", NULL);

  write_node (self, top);

  if (!priv->stream_mode)
    xmlTextWriterEndDocument (priv->xmlwriter);

  xmlTextWriterFlush (priv->xmlwriter);
  *data = xmlBufferContent (priv->buffer);
  *length = xmlBufferLength (priv->buffer);
}

} // namespace

static void
muvex_xmpp_writer_init (MuvexXmppWriter *self)
{
  self->priv = static_cast<MuvexXmppWriterPrivate *> (muvex_xmpp_writer_get_instance_private (self));
  self->priv->stream_mode = TRUE;
  create_output (self->priv);
}

static void
muvex_xmpp_writer_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexXmppWriterPrivate *priv = MUVEX_XMPP_WRITER (object)->priv;

  switch (property_id)
    {
    case PROP_STREAMING_MODE:
      priv->stream_mode = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_xmpp_writer_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexXmppWriterPrivate *priv = MUVEX_XMPP_WRITER (object)->priv;

  switch (property_id)
    {
    case PROP_STREAMING_MODE:
      g_value_set_boolean (value, priv->stream_mode);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_xmpp_writer_dispose (GObject *object)
{
  MuvexXmppWriter *self = MUVEX_XMPP_WRITER (object);

  if (self->priv->dispose_has_run)
    return;
  self->priv->dispose_has_run = TRUE;

  G_OBJECT_CLASS (muvex_xmpp_writer_parent_class)->dispose (object);
}

static void
muvex_xmpp_writer_finalize (GObject *object)
{
  free_output (MUVEX_XMPP_WRITER (object)->priv);
  G_OBJECT_CLASS (muvex_xmpp_writer_parent_class)->finalize (object);
}

static void
muvex_xmpp_writer_class_init (MuvexXmppWriterClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);

  object_class->set_property = muvex_xmpp_writer_set_property;
  object_class->get_property = muvex_xmpp_writer_get_property;
  object_class->dispose = muvex_xmpp_writer_dispose;
  object_class->finalize = muvex_xmpp_writer_finalize;

  g_object_class_install_property (object_class, PROP_STREAMING_MODE,
      g_param_spec_boolean ("streaming-mode", "streaming-mode",
          "Whether the xml to be written is one big stream or separate "
          "documents",
          TRUE,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

extern "C" {

MuvexXmppWriter *
muvex_xmpp_writer_new (void)
{
  return MUVEX_XMPP_WRITER (g_object_new (MUVEX_TYPE_XMPP_WRITER, NULL));
}

MuvexXmppWriter *
muvex_xmpp_writer_new_no_stream (void)
{
  return MUVEX_XMPP_WRITER (g_object_new (MUVEX_TYPE_XMPP_WRITER, "streaming-mode", FALSE, NULL));
}

void
muvex_xmpp_writer_stream_open (MuvexXmppWriter *writer, const gchar *to, const gchar *from,
    const gchar *version, const gchar *lang, const gchar *id, const guint8 **data, gsize *length)
{
  g_return_if_fail (MUVEX_IS_XMPP_WRITER (writer));
  MuvexXmppWriterPrivate *priv = writer->priv;

  g_assert (priv->stream_mode);

  xmlBufferEmpty (priv->buffer);
  xmlBufferCat (priv->buffer, X ("<?xml version='1.0' encoding='UTF-8'?>\n"
                                 "<stream:stream xmlns='jabber:client' xmlns:stream='" MUVEX_NS_STREAM "'"));

  const struct {
    const gchar *name;
    const gchar *value;
  } attrs[] = {
    { "to", to },
    { "from", from },
    { "version", version },
    { "xml:lang", lang },
    { "id", id },
  };

  for (const auto &attr : attrs)
    {
      if (attr.value == NULL)
        continue;
      xmlBufferCat (priv->buffer, X (" "));
      xmlBufferCat (priv->buffer, X (attr.name));
      xmlBufferCat (priv->buffer, X ("=\""));
      xmlTextWriterFlush (priv->xmlwriter);
      gchar *copy;
      xmlAttrSerializeTxtContent (priv->buffer, NULL, NULL, X (xml_text (attr.value, &copy)));
      g_free (copy);
      xmlBufferCat (priv->buffer, X ("\""));
    }

  xmlBufferCat (priv->buffer, X (">\n"));

  *data = xmlBufferContent (priv->buffer);
  *length = xmlBufferLength (priv->buffer);

  priv->current_ns = g_quark_from_string (MUVEX_NS_CLIENT);
  priv->stream_ns = g_quark_from_string (MUVEX_NS_STREAM);
}

void
muvex_xmpp_writer_stream_close (MuvexXmppWriter *writer, const guint8 **data, gsize *length)
{
  static const gchar close_stream[] = STREAM_END;

  g_return_if_fail (MUVEX_IS_XMPP_WRITER (writer));
  g_assert (writer->priv->stream_mode);

  *data = reinterpret_cast<const guint8 *> (close_stream);
  *length = sizeof (close_stream) - 1;
}

void
muvex_xmpp_writer_write_stanza (
    MuvexXmppWriter *writer, MuvexStanza *stanza, const guint8 **data, gsize *length)
{
  *data = NULL;
  *length = 0;
  g_return_if_fail (MUVEX_IS_XMPP_WRITER (writer));
  g_return_if_fail (MUVEX_IS_STANZA (stanza));
  g_return_if_fail (muvex_stanza_get_top_node (stanza) != NULL);
  write_tree (writer, muvex_stanza_get_top_node (stanza), data, length);
}

void
muvex_xmpp_writer_write_node_tree (
    MuvexXmppWriter *writer, MuvexNodeTree *tree, const guint8 **data, gsize *length)
{
  *data = NULL;
  *length = 0;

  g_return_if_fail (MUVEX_IS_XMPP_WRITER (writer));
  g_return_if_fail (!writer->priv->stream_mode);
  g_return_if_fail (MUVEX_IS_NODE_TREE (tree));
  g_return_if_fail (muvex_node_tree_get_top_node (tree) != NULL);

  write_tree (writer, muvex_node_tree_get_top_node (tree), data, length);
}

void
muvex_xmpp_writer_flush (MuvexXmppWriter *writer)
{
  g_return_if_fail (MUVEX_IS_XMPP_WRITER (writer));
  free_output (writer->priv);
  create_output (writer->priv);
}

} // extern "C"
