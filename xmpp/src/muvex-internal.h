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

/**
 * muvex_make_valid_utf8:
 * @bytes: the text to repair
 * @length: its length in bytes, or negative for up to its NUL
 *
 * Repairs invalid UTF-8: each invalid byte and the continuation bytes
 * after it become one U+FFFD.  A negative length means up to the NUL.
 *
 * Returns: (transfer full): the repaired text, a new string to g_free()
 */
gchar *muvex_make_valid_utf8 (const gchar *bytes, gssize length);

/**
 * muvex_free_secret:
 * @secret: (nullable): the secret to overwrite and free, or NULL
 *
 * Overwrites a secret text (a password, or a text that holds one) up to
 * its NUL and then frees it; NULL is ignored.  Every secret the library
 * keeps or builds is freed this way.
 */
void muvex_free_secret (gchar *secret);

/* Lets a test see each secret muvex_free_secret is given, just before it
 * is overwritten (NULL stops that). */
typedef void (*MuvexSecretObserver) (const gchar *secret, gpointer data);
/**
 * _muvex_set_secret_observer:
 * @observer: (nullable): called with each secret before it is overwritten, or NULL to stop
 * @data: data passed to @observer
 *
 * Lets a test see each secret muvex_free_secret() is given, just before it
 * is overwritten.
 */
void _muvex_set_secret_observer (MuvexSecretObserver observer, gpointer data);

/**
 * _muvex_sasl_set_fixed_nonce:
 * @nonce: (nullable): the nonce to hand out from now on (copied), or NULL for random ones again
 *
 * Makes the SASL nonce generator hand out a fixed text (NULL restores the
 * random nonces), so that published exchanges can be replayed.
 */
void _muvex_sasl_set_fixed_nonce (const gchar *nonce);

typedef struct _MuvexStanza MuvexStanza;
/**
 * _muvex_auth_check_reply:
 * @stanza: (nullable): the reply, or NULL when none came
 * @error: return location for a #GError, or NULL
 *
 * The checks every authentication exchange makes on a reply: a missing
 * stanza or a stream error end the login with the matching error of the
 * authentication domain.
 *
 * Returns: TRUE when the stanza may be looked at
 */
gboolean _muvex_auth_check_reply (MuvexStanza *stanza, GError **error);

typedef struct _MuvexTLSSession MuvexTLSSession;
/**
 * _muvex_tls_session_add_system_trust:
 * @session: the session whose trust anchors grow
 *
 * Adds the system's trust store to a session's trust anchors.
 */
void _muvex_tls_session_add_system_trust (MuvexTLSSession *session);

typedef struct _MuvexNode MuvexNode;
typedef struct _MuvexNodeAttribute MuvexNodeAttribute;

/**
 * _muvex_node_attribute_new:
 * @key: the attribute's name
 * @value: the value's bytes
 * @value_size: the number of bytes of @value
 * @ns: the attribute's namespace URI, or NULL for none
 *
 * A new attribute record as muvex_node_set_attribute_n_ns makes it.
 *
 * Returns: (transfer full): the record
 */
MuvexNodeAttribute *_muvex_node_attribute_new (
    const gchar *key, const gchar *value, gsize value_size, const gchar *ns);

/**
 * _muvex_node_ns_to_string:
 * @ns: a namespace number
 *
 * The URI of a node's or attribute's namespace number (see muvex-node.cpp
 * for the numbers of namespaces only peers have named).
 *
 * Returns: (transfer none): the URI
 */
const gchar *_muvex_node_ns_to_string (GQuark ns);

/**
 * _muvex_node_ns_equal:
 * @a: a namespace number
 * @b: another namespace number
 *
 * Whether two namespace numbers name the same URI.
 *
 * Returns: TRUE when both name the same URI
 */
gboolean _muvex_node_ns_equal (GQuark a, GQuark b);

/* How many namespaces only peers have named are in use by nodes and
 * attributes (the few idle ones kept for reuse, and those only readers'
 * lookups keep, do not count). */
gsize _muvex_node_peer_namespace_count (void);
/* How many of them are remembered, idle ones included. */
gsize _muvex_node_peer_namespaces_kept (void);

/**
 * _muvex_node_add_attributes:
 * @node: the element
 * @attrs: (array length=n_attrs) (transfer full): the records, taken over
 * @n_attrs: the number of records
 *
 * Sets every record of @attrs on @node in order, each replacing an earlier
 * attribute as muvex_node_set_attribute_n_ns would; takes the records.
 */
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
/**
 * _muvex_node_arena_clear:
 * @arena: the arena, its chunks released and its fields cleared
 *
 * Releases the chunks of @arena when its reader is done with it; the
 * elements cut from them keep what they use.
 */
void _muvex_node_arena_clear (MuvexNodeArena *arena);

/**
 * _muvex_node_new_parsed:
 * @arena: the arena small elements are cut from
 * @name: the element's name, valid UTF-8
 * @name_len: the number of bytes of @name
 * @ns: the element's namespace number, whose reference it takes over
 * @ns_hold: (nullable): a hold on @ns the reference is taken through, or NULL
 * @attrs: (array length=n_attrs): the attributes as parsed
 * @n_attrs: the number of attributes
 *
 * A new element @name (@name_len bytes of valid UTF-8) in namespace @ns,
 * whose reference it takes over (taken through @ns_hold, when not NULL,
 * and then dropped without the registry's lock), carrying @attrs as
 * _muvex_node_add_attributes would set them.  The element, its attribute
 * records, their links and the texts share one allocation, cut from
 * @arena when small; the element is freed as any other.
 *
 * Returns: (transfer full): the element
 */
MuvexNode *_muvex_node_new_parsed (MuvexNodeArena *arena, const gchar *name, gsize name_len, GQuark ns,
    gpointer ns_hold, const MuvexParsedAttribute *attrs, gsize n_attrs);

/**
 * _muvex_node_append_parsed_child:
 * @node: the parent element
 * @last: where the parent's last child link is cached between calls; NULL at first
 * @child: the child to append, taken over
 *
 * Appends @child to @node's children in constant time: @last caches the
 * node's last child link between calls (NULL at first).
 */
void _muvex_node_append_parsed_child (MuvexNode *node, GSList **last, MuvexNode *child);

/**
 * _muvex_node_set_parsed_content:
 * @arena: the arena @node was made in
 * @node: a parsed element
 * @text: the text, valid UTF-8
 * @len: the number of bytes of @text
 *
 * Sets the text of a parsed element, made in @arena, to @len bytes of
 * valid UTF-8 (appends when it has text already); a short text may share
 * the element's chunk.
 */
void _muvex_node_set_parsed_content (MuvexNodeArena *arena, MuvexNode *node, const gchar *text, gsize len);

/**
 * _muvex_node_ns_for_peer_uri:
 * @uri: the namespace URI a peer sent
 *
 * The namespace number of a URI a peer sent, with a reference taken: its
 * quark when the process knows the URI, else a number of its own that
 * stays out of the quark table.
 *
 * Returns: the namespace number, with a reference
 */
GQuark _muvex_node_ns_for_peer_uri (const gchar *uri);

/* Whether @ns is a number of a namespace only peers named, which is
 * counted by its users; a quark needs no references. */
#define _MUVEX_NODE_PEER_NS_BIT 0x80000000u
static inline gboolean
_muvex_node_ns_is_peer (GQuark ns)
{
  return (ns & _MUVEX_NODE_PEER_NS_BIT) != 0;
}

/**
 * _muvex_node_ns_ref:
 * @ns: a namespace number
 *
 * Takes a reference on a namespace number; FALSE when a peer's number has
 * been forgotten meanwhile (the number then names nothing).
 *
 * Returns: FALSE when a peer's number was forgotten meanwhile
 */
gboolean _muvex_node_ns_ref (GQuark ns);

/* The lowest quark number not made yet: a quark made later has it or a
 * higher one. */
GQuark _muvex_node_quark_horizon (void);

/**
 * _muvex_node_ns_hold:
 * @ns: a namespace number
 *
 * A lookup a reader keeps of a peer's own namespace number @ns: it counts
 * as a user of the number until released, and lets the reader take
 * references on the number without the registry's lock.
 *
 * Returns: (transfer full) (nullable): the hold, NULL for a quark or a number no longer known
 */
gpointer _muvex_node_ns_hold (GQuark ns);
/**
 * _muvex_node_ns_ref_held:
 * @hold: a hold of _muvex_node_ns_hold()
 *
 * Takes a reference on the held number without the registry's lock.
 */
void _muvex_node_ns_ref_held (gpointer hold);
/**
 * _muvex_node_ns_release_hold:
 * @hold: a hold of _muvex_node_ns_hold()
 *
 * Releases a hold of _muvex_node_ns_hold().
 */
void _muvex_node_ns_release_hold (gpointer hold);

/**
 * _muvex_node_ns_register_prefix:
 * @ns: the namespace number of the attribute
 * @prefix: the prefix the peer used
 *
 * For an attribute a peer sent with @prefix: registers the prefix for @ns
 * (as muvex_node_attribute_ns_set_prefix) when the process knows the
 * namespace, and returns TRUE; a peer's own namespace is left out.
 *
 * Returns: TRUE when the prefix was registered
 */
gboolean _muvex_node_ns_register_prefix (GQuark ns, const gchar *prefix);

/**
 * _muvex_node_tree_new_adopting:
 * @type: the tree type or one derived from it
 * @top: the top node, taken over
 *
 * A new MuvexNodeTree of @type (the tree type or one derived from it) with
 * @top as its top node, as when "top-node" is given at construction.
 *
 * Returns: (transfer full): the new tree
 */
gpointer _muvex_node_tree_new_adopting (GType type, MuvexNode *top);

typedef struct _MuvexXmppConnection MuvexXmppConnection;
/**
 * _muvex_xmpp_connection_get_input_open:
 * @connection: a #MuvexXmppConnection
 *
 * Whether the peer's stream header has come in on @connection (before any
 * receive that asked for it is finished).
 *
 * Returns: TRUE once the header came
 */
gboolean _muvex_xmpp_connection_get_input_open (MuvexXmppConnection *connection);

typedef struct _MuvexMetaPorter MuvexMetaPorter;
/**
 * _muvex_meta_porter_rename:
 * @self: a #MuvexMetaPorter
 * @jid: (nullable): the new JID, or NULL for none
 *
 * Gives the user of a meta porter a new JID, also where one was set: the
 * porter to oneself is opened again for the new JID and the one to the old
 * JID is no longer held.  The route of a session whose JID changes; the
 * public setter only sets a JID that was not known.
 */
void _muvex_meta_porter_rename (MuvexMetaPorter *self, const gchar *jid);

/**
 * _muvex_require_property:
 * @object: the object being constructed
 * @value: the property's value as stored
 * @name: the property's name
 *
 * Reports an object made without construct property NAME, which it
 * cannot work without (g_object_new or a binding's Cls () leaves it unset):
 * one critical naming the type and the property; the object's methods
 * then refuse with their argument checks.  Returns whether VALUE is set.
 *
 * Returns: TRUE when @value is set
 */
gboolean _muvex_require_property (GObject *object, gconstpointer value, const gchar *name);

G_END_DECLS

#endif
