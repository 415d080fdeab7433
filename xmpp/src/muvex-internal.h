/* Declarations shared between the library's own sources. */
#ifndef MUVEX_INTERNAL_H
#define MUVEX_INTERNAL_H

#include <glib.h>
#include <gio/gio.h>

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

/* Makes the SASL nonce generator hand out a fixed text (NULL restores the
 * random nonces), so that published exchanges can be replayed. */
void _muvex_sasl_set_fixed_nonce (const gchar *nonce);

/* The checks every authentication exchange makes on a reply: a missing
 * stanza or a stream error end the login with the matching error of the
 * authentication domain.  TRUE when the stanza may be looked at. */
typedef struct _MuvexStanza MuvexStanza;
gboolean _muvex_auth_check_reply (MuvexStanza *stanza, GError **error);

/* Adds the system's trust store to a session's trust anchors. */
typedef struct _MuvexTLSSession MuvexTLSSession;
void _muvex_tls_session_add_system_trust (MuvexTLSSession *session);

typedef struct _MuvexNode MuvexNode;
typedef struct _MuvexNodeAttribute MuvexNodeAttribute;

/* A new attribute record as muvex_node_set_attribute_n_ns makes it. */
MuvexNodeAttribute *_muvex_node_attribute_new (const gchar *key,
    const gchar *value, gsize value_size, const gchar *ns);

/* The same for an attribute a peer sent with @prefix: a namespace the
 * process does not know yet is kept with the node only, and its prefix is
 * not registered for the life of the process. */
MuvexNodeAttribute *_muvex_node_attribute_new_from_peer (const gchar *key,
    const gchar *value, gsize value_size, const gchar *ns,
    const gchar *prefix);

/* The URI of a node's or attribute's namespace number (see muvex-node.cpp
 * for the numbers of namespaces only peers have named). */
const gchar *_muvex_node_ns_to_string (GQuark ns);

/* Whether two namespace numbers name the same URI. */
gboolean _muvex_node_ns_equal (GQuark a, GQuark b);

/* muvex_node_new for an element a peer sent. */
MuvexNode *_muvex_node_new_from_peer (const gchar *name, const gchar *ns);

/* How many namespaces only peers have named are in use. */
gsize _muvex_node_peer_namespace_count (void);

/* Sets every record of @attrs on @node in order, each replacing an earlier
 * attribute as muvex_node_set_attribute_n_ns would; takes the records. */
void _muvex_node_add_attributes (MuvexNode *node, MuvexNodeAttribute **attrs,
    gsize n_attrs);

/* Appends a child as muvex_node_add_child_ns does, in constant time: @last
 * caches the node's last child link between calls (NULL at first).  A
 * namespace the process does not know yet stays out of the quark table. */
MuvexNode *_muvex_node_append_child (MuvexNode *node, GSList **last,
    const gchar *name, const gchar *ns);


G_END_DECLS

#endif
