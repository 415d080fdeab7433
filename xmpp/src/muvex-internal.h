/* Declarations shared between the library's own sources. */
#ifndef MUVEX_INTERNAL_H
#define MUVEX_INTERNAL_H

#include <glib.h>

G_BEGIN_DECLS

#define MUVEX_NS_STREAM "http://etherx.jabber.org/streams"
#define MUVEX_NS_CLIENT "jabber:client"
#define MUVEX_NS_SASL "urn:ietf:params:xml:ns:xmpp-sasl"
#define MUVEX_NS_XMPP_STANZAS "urn:ietf:params:xml:ns:xmpp-stanzas"
#define MUVEX_NS_STREAMS "urn:ietf:params:xml:ns:xmpp-streams"
#define MUVEX_NS_JINGLE_ERRORS "urn:xmpp:jingle:errors:1"
#define MUVEX_NS_SI "http://jabber.org/protocol/si"
#define MUVEX_NS_GOOGLE_AUTH "http://www.google.com/talk/protocol/auth"

/* Repairs invalid UTF-8: each invalid byte and the continuation bytes
 * after it become one U+FFFD.  A negative length means up to the NUL. */
gchar *muvex_make_valid_utf8 (const gchar *bytes, gssize length);

typedef struct _MuvexNode MuvexNode;
typedef struct _MuvexNodeAttribute MuvexNodeAttribute;

/* A new attribute record as muvex_node_set_attribute_n_ns makes it. */
MuvexNodeAttribute *_muvex_node_attribute_new (const gchar *key,
    const gchar *value, gsize value_size, const gchar *ns);

/* Sets every record of @attrs on @node in order, each replacing an earlier
 * attribute as muvex_node_set_attribute_n_ns would; takes the records. */
void _muvex_node_add_attributes (MuvexNode *node, MuvexNodeAttribute **attrs,
    gsize n_attrs);

/* Appends a child as muvex_node_add_child_ns does, in constant time: @last
 * caches the node's last child link between calls (NULL at first). */
MuvexNode *_muvex_node_append_child (MuvexNode *node, GSList **last,
    const gchar *name, const gchar *ns);


G_END_DECLS

#endif
