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

/* Overwrites a secret text (a password, or a text that holds one) up to
 * its NUL and then frees it; NULL is ignored.  Every secret the library
 * keeps or builds is freed this way. */
void muvex_free_secret (gchar *secret);

/* Lets a test see each secret muvex_free_secret is given, just before it
 * is overwritten (NULL stops that). */
typedef void (*MuvexSecretObserver) (const gchar *secret, gpointer data);
void _muvex_set_secret_observer (MuvexSecretObserver observer, gpointer data);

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
MuvexNodeAttribute *_muvex_node_attribute_new (
    const gchar *key, const gchar *value, gsize value_size, const gchar *ns);

/* The URI of a node's or attribute's namespace number (see muvex-node.cpp
 * for the numbers of namespaces only peers have named). */
const gchar *_muvex_node_ns_to_string (GQuark ns);

/* Whether two namespace numbers name the same URI. */
gboolean _muvex_node_ns_equal (GQuark a, GQuark b);

/* How many namespaces only peers have named are in use by nodes and
 * attributes (the few idle ones kept for reuse, and those only readers'
 * lookups keep, do not count). */
gsize _muvex_node_peer_namespace_count (void);
/* How many of them are remembered, idle ones included. */
gsize _muvex_node_peer_namespaces_kept (void);

/* Sets every record of @attrs on @node in order, each replacing an earlier
 * attribute as muvex_node_set_attribute_n_ns would; takes the records. */
void _muvex_node_add_attributes (MuvexNode *node, MuvexNodeAttribute **attrs, gsize n_attrs);

/* One attribute of an element as the parser reports it: texts that are
 * valid UTF-8 already, with their lengths.  @prefix, when not NULL, is
 * kept with the attribute; @ns is 0 for none, and the record's reference
 * to it (see _muvex_node_ns_ref) goes to the node. */
typedef struct {
  const gchar *key;
  gsize key_len;
  const gchar *value;
  gsize value_len;
  const gchar *prefix;
  gsize prefix_len;
  GQuark ns;
} MuvexParsedAttribute;

/* Where a reader cuts the elements it builds from: zero-filled at first,
 * cleared when the reader is done. */
typedef struct {
  gpointer chunk;
  /* The chunk filled before, taken again once its elements are all gone. */
  gpointer filled;
} MuvexNodeArena;
void _muvex_node_arena_clear (MuvexNodeArena *arena);

/* A new element @name (@name_len bytes of valid UTF-8) in namespace @ns,
 * whose reference it takes over (taken through @ns_hold, when not NULL,
 * and then dropped without the registry's lock), carrying @attrs as
 * _muvex_node_add_attributes would set them.  The element, its attribute
 * records, their links and the texts share one allocation, cut from
 * @arena when small; the element is freed as any other. */
MuvexNode *_muvex_node_new_parsed (MuvexNodeArena *arena, const gchar *name, gsize name_len, GQuark ns,
    gpointer ns_hold, const MuvexParsedAttribute *attrs, gsize n_attrs);

/* Appends @child to @node's children in constant time: @last caches the
 * node's last child link between calls (NULL at first). */
void _muvex_node_append_parsed_child (MuvexNode *node, GSList **last, MuvexNode *child);

/* Sets the text of a parsed element, made in @arena, to @len bytes of
 * valid UTF-8 (appends when it has text already); a short text may share
 * the element's chunk. */
void _muvex_node_set_parsed_content (MuvexNodeArena *arena, MuvexNode *node, const gchar *text, gsize len);

/* The namespace number of a URI a peer sent, with a reference taken: its
 * quark when the process knows the URI, else a number of its own that
 * stays out of the quark table. */
GQuark _muvex_node_ns_for_peer_uri (const gchar *uri);

/* Whether @ns is a number of a namespace only peers named, which is
 * counted by its users; a quark needs no references. */
#define _MUVEX_NODE_PEER_NS_BIT 0x80000000u
static inline gboolean
_muvex_node_ns_is_peer (GQuark ns)
{
  return (ns & _MUVEX_NODE_PEER_NS_BIT) != 0;
}

/* Takes a reference on a namespace number; FALSE when a peer's number has
 * been forgotten meanwhile (the number then names nothing). */
gboolean _muvex_node_ns_ref (GQuark ns);

/* The lowest quark number not made yet: a quark made later has it or a
 * higher one. */
GQuark _muvex_node_quark_horizon (void);

/* A lookup a reader keeps of a peer's own namespace number @ns (NULL for
 * a quark or a number no longer known): it counts as a user of the
 * number until released, and lets the reader take references on the
 * number without the registry's lock (_muvex_node_ns_ref_held). */
gpointer _muvex_node_ns_hold (GQuark ns);
void _muvex_node_ns_ref_held (gpointer hold);
void _muvex_node_ns_release_hold (gpointer hold);

/* For an attribute a peer sent with @prefix: registers the prefix for @ns
 * (as muvex_node_attribute_ns_set_prefix) when the process knows the
 * namespace, and returns TRUE; a peer's own namespace is left out. */
gboolean _muvex_node_ns_register_prefix (GQuark ns, const gchar *prefix);

/* A new MuvexNodeTree of @type (the tree type or one derived from it) with
 * @top as its top node, as when "top-node" is given at construction. */
gpointer _muvex_node_tree_new_adopting (GType type, MuvexNode *top);

/* Whether the peer's stream header has come in on @connection (before any
 * receive that asked for it is finished). */
typedef struct _MuvexXmppConnection MuvexXmppConnection;
gboolean _muvex_xmpp_connection_get_input_open (MuvexXmppConnection *connection);

/* Gives the user of a meta porter a new JID (NULL: none), also where one
 * was set: the porter to oneself is opened again for the new JID and the
 * one to the old JID is no longer held.  The route of a session whose
 * JID changes; the public setter only sets a JID that was not known. */
typedef struct _MuvexMetaPorter MuvexMetaPorter;
void _muvex_meta_porter_rename (MuvexMetaPorter *self, const gchar *jid);

/* Reports an object made without construct property NAME, which it
 * cannot work without (g_object_new or a binding's Cls () leaves it unset):
 * one critical naming the type and the property; the object's methods
 * then refuse with their argument checks.  Returns whether VALUE is set. */
gboolean _muvex_require_property (GObject *object, gconstpointer value, const gchar *name);

G_END_DECLS

#endif
