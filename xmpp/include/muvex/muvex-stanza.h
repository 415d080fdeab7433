/* Stanzas: top-level elements of an XMPP stream. */
#ifndef MUVEX_STANZA_H
#define MUVEX_STANZA_H

#include <stdarg.h>
#include <glib-object.h>
#include <muvex/muvex-node.h>
#include <muvex/muvex-contact.h>
#include <muvex/muvex-xmpp-error.h>

G_BEGIN_DECLS

/* A stanza is a MuvexNodeTree whose top element is the stanza element; it
 * is reference-counted and not locked, so hand it between threads only
 * when nothing else still uses it. */
typedef struct _MuvexStanza MuvexStanza;
typedef struct _MuvexStanzaClass MuvexStanzaClass;
typedef struct _MuvexStanzaPrivate MuvexStanzaPrivate;
struct _MuvexStanzaClass {
  MuvexNodeTreeClass parent_class;
};
struct _MuvexStanza {
  MuvexNodeTree parent;
  MuvexStanzaPrivate *priv;
};
GType muvex_stanza_get_type (void);
#define MUVEX_TYPE_STANZA (muvex_stanza_get_type ())
#define MUVEX_STANZA(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_STANZA, MuvexStanza))
#define MUVEX_STANZA_CLASS(klass) (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_STANZA, MuvexStanzaClass))
#define MUVEX_IS_STANZA(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_STANZA))
#define MUVEX_IS_STANZA_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_STANZA))
#define MUVEX_STANZA_GET_CLASS(obj) (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_STANZA, MuvexStanzaClass))

/* The kind of stanza, from its element name: the three XMPP stanzas, the
 * stream-level elements of set-up and authentication, UNKNOWN for any
 * other element; NONE only as "no type" in arguments. */
typedef enum {
  MUVEX_STANZA_TYPE_NONE,
  MUVEX_STANZA_TYPE_MESSAGE,
  MUVEX_STANZA_TYPE_PRESENCE,
  MUVEX_STANZA_TYPE_IQ,
  MUVEX_STANZA_TYPE_STREAM,
  MUVEX_STANZA_TYPE_STREAM_FEATURES,
  MUVEX_STANZA_TYPE_AUTH,
  MUVEX_STANZA_TYPE_CHALLENGE,
  MUVEX_STANZA_TYPE_RESPONSE,
  MUVEX_STANZA_TYPE_SUCCESS,
  MUVEX_STANZA_TYPE_FAILURE,
  MUVEX_STANZA_TYPE_STREAM_ERROR,
  MUVEX_STANZA_TYPE_UNKNOWN
} MuvexStanzaType;
/* The number of types: a name outside the enumeration, so that the
 * enumeration's members keep their common prefix for introspection (which
 * leaves it out: C only). */
#ifndef __GI_SCANNER__
#define NUM_MUVEX_STANZA_TYPE ((MuvexStanzaType) (MUVEX_STANZA_TYPE_UNKNOWN + 1))
#endif

/* The stanza's "type" attribute.  Each value belongs to message, presence
 * or iq, except NORMAL and ERROR, which are valid for all three; AVAILABLE
 * is a presence without the attribute, UNKNOWN a value not listed here. */
typedef enum {
  MUVEX_STANZA_SUB_TYPE_NONE,
  MUVEX_STANZA_SUB_TYPE_AVAILABLE,
  MUVEX_STANZA_SUB_TYPE_NORMAL,
  MUVEX_STANZA_SUB_TYPE_CHAT,
  MUVEX_STANZA_SUB_TYPE_GROUPCHAT,
  MUVEX_STANZA_SUB_TYPE_HEADLINE,
  MUVEX_STANZA_SUB_TYPE_UNAVAILABLE,
  MUVEX_STANZA_SUB_TYPE_PROBE,
  MUVEX_STANZA_SUB_TYPE_SUBSCRIBE,
  MUVEX_STANZA_SUB_TYPE_UNSUBSCRIBE,
  MUVEX_STANZA_SUB_TYPE_SUBSCRIBED,
  MUVEX_STANZA_SUB_TYPE_UNSUBSCRIBED,
  MUVEX_STANZA_SUB_TYPE_GET,
  MUVEX_STANZA_SUB_TYPE_SET,
  MUVEX_STANZA_SUB_TYPE_RESULT,
  MUVEX_STANZA_SUB_TYPE_ERROR,
  MUVEX_STANZA_SUB_TYPE_UNKNOWN
} MuvexStanzaSubType;
/* The number of sub-types, outside the enumeration as the types'. */
#ifndef __GI_SCANNER__
#define NUM_MUVEX_STANZA_SUB_TYPE ((MuvexStanzaSubType) (MUVEX_STANZA_SUB_TYPE_UNKNOWN + 1))
#endif

/**
 * muvex_stanza_new:
 * @name: the top element's name, such as "message"
 * @ns: the top element's namespace URI
 *
 * Returns a new stanza (unref it) with an empty top element @name in @ns.
 *
 * Returns: (transfer full): the stanza
 */
MuvexStanza *muvex_stanza_new (const gchar *name, const gchar *ns);
/**
 * muvex_stanza_copy:
 * @old: the stanza to copy
 *
 * Returns a new stanza (unref it) holding a deep copy of @old's tree; the
 * contacts are not copied.
 *
 * Returns: (transfer full): the copy
 */
MuvexStanza *muvex_stanza_copy (MuvexStanza *old);
/**
 * muvex_stanza_build: (skip)
 * @type: the kind of stanza, which names its top element
 * @sub_type: its "type" attribute, or #MUVEX_STANZA_SUB_TYPE_NONE for none
 * @from: (nullable): the "from" attribute, or NULL
 * @to: (nullable): the "to" attribute, or NULL
 * @...: the build list of the top element, ended by 0
 *
 * Returns a new stanza (unref it) of @type and @sub_type with optional
 * "from" and "to", filled from the 0-terminated build list that follows (see
 * muvex_node_add_build()).  NULL when @sub_type does not suit @type.
 *
 * Returns: (transfer full) (nullable): the stanza, or NULL
 */
MuvexStanza *muvex_stanza_build (
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from, const gchar *to, ...);
/**
 * muvex_stanza_build_va: (skip)
 * @type: the kind of stanza, which names its top element
 * @sub_type: its "type" attribute, or #MUVEX_STANZA_SUB_TYPE_NONE for none
 * @from: (nullable): the "from" attribute, or NULL
 * @to: (nullable): the "to" attribute, or NULL
 * @ap: the build list of the top element, ended by 0
 *
 * See muvex_stanza_build().
 *
 * Returns: (transfer full) (nullable): the stanza, or NULL
 */
MuvexStanza *muvex_stanza_build_va (
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from, const gchar *to, va_list ap);
/**
 * muvex_stanza_build_to_contact: (skip)
 * @type: the kind of stanza, which names its top element
 * @sub_type: its "type" attribute, or #MUVEX_STANZA_SUB_TYPE_NONE for none
 * @from: (nullable): the "from" attribute, or NULL
 * @contact: (nullable): the addressee, or NULL
 * @...: the build list of the top element, ended by 0
 *
 * Like muvex_stanza_build(), addressed to @contact's JID; the stanza keeps
 * a reference to @contact.
 *
 * Returns: (transfer full) (nullable): the stanza, or NULL
 */
MuvexStanza *muvex_stanza_build_to_contact (
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from, MuvexContact *contact, ...);
/**
 * muvex_stanza_build_iq_result: (skip)
 * @iq: the IQ get or set to answer
 * @...: the reply's payload as a build list, ended by 0
 *
 * Builds the result (or error) reply to a get/set @iq, addressed back with
 * its id, from the build list that follows.  The error reply also carries a
 * copy of @iq's payload.  Returns a new reference, or NULL when @iq has no id.
 *
 * Returns: (transfer full) (nullable): the stanza, or NULL
 */
MuvexStanza *muvex_stanza_build_iq_result (MuvexStanza *iq, ...);
/**
 * muvex_stanza_build_iq_result_va: (skip)
 * @iq: the IQ get or set to answer
 * @ap: the reply's payload as a build list, ended by 0
 *
 * See muvex_stanza_build_iq_result().
 *
 * Returns: (transfer full) (nullable): the reply, or NULL
 */
MuvexStanza *muvex_stanza_build_iq_result_va (MuvexStanza *iq, va_list ap);
/**
 * muvex_stanza_build_iq_error: (skip)
 * @iq: the IQ get or set to answer
 * @...: the error reply's own children as a build list, ended by 0
 *
 * See muvex_stanza_build_iq_result().
 *
 * Returns: (transfer full) (nullable): the reply, or NULL
 */
MuvexStanza *muvex_stanza_build_iq_error (MuvexStanza *iq, ...);
/**
 * muvex_stanza_build_iq_error_va: (skip)
 * @iq: the IQ get or set to answer
 * @ap: the error reply's own children as a build list, ended by 0
 *
 * See muvex_stanza_build_iq_result().
 *
 * Returns: (transfer full) (nullable): the reply, or NULL
 */
MuvexStanza *muvex_stanza_build_iq_error_va (MuvexStanza *iq, va_list ap);

/**
 * muvex_stanza_get_top_node:
 * @self: a #MuvexStanza
 *
 * The top element, owned by the stanza.
 *
 * Returns: (transfer none): the top element
 */
MuvexNode *muvex_stanza_get_top_node (MuvexStanza *self);
/**
 * muvex_stanza_get_type_info:
 * @stanza: a #MuvexStanza
 * @type: (out) (optional): where the kind is put, or NULL
 * @sub_type: (out) (optional): where the "type" attribute's value is put, or NULL
 *
 * Classifies the stanza by element name and "type" attribute; either
 * output may be NULL.
 */
void muvex_stanza_get_type_info (MuvexStanza *stanza, MuvexStanzaType *type, MuvexStanzaSubType *sub_type);
/**
 * muvex_stanza_has_type:
 * @stanza: a #MuvexStanza
 * @type: the kind to compare
 *
 * Whether @stanza is of the kind @type, as muvex_stanza_get_type_info()
 * classifies it.
 */
gboolean muvex_stanza_has_type (MuvexStanza *stanza, MuvexStanzaType type);
/**
 * muvex_stanza_get_from:
 * @self: a #MuvexStanza
 *
 * The "from" and "to" attributes, owned by the stanza; NULL when absent.
 *
 * Returns: (transfer none) (nullable): the attribute, or NULL
 */
const gchar *muvex_stanza_get_from (MuvexStanza *self);
/**
 * muvex_stanza_get_to:
 * @self: a #MuvexStanza
 *
 * See muvex_stanza_get_from().
 *
 * Returns: (transfer none) (nullable): the attribute, or NULL
 */
const gchar *muvex_stanza_get_to (MuvexStanza *self);
/**
 * muvex_stanza_get_from_contact:
 * @self: a #MuvexStanza
 *
 * The contacts attached to the stanza, owned by it (NULL when none); the
 * setters take a reference.
 *
 * Returns: (transfer none) (nullable): the contact, or NULL
 */
MuvexContact *muvex_stanza_get_from_contact (MuvexStanza *self);
/**
 * muvex_stanza_get_to_contact:
 * @self: a #MuvexStanza
 *
 * See muvex_stanza_get_from_contact().
 *
 * Returns: (transfer none) (nullable): the contact, or NULL
 */
MuvexContact *muvex_stanza_get_to_contact (MuvexStanza *self);
/**
 * muvex_stanza_set_from_contact:
 * @self: a #MuvexStanza
 * @contact: the sender's contact, referenced in place of any earlier one
 *
 * See muvex_stanza_get_from_contact().
 */
void muvex_stanza_set_from_contact (MuvexStanza *self, MuvexContact *contact);
/**
 * muvex_stanza_set_to_contact:
 * @self: a #MuvexStanza
 * @contact: the addressee's contact, referenced in place of any earlier one
 *
 * See muvex_stanza_get_from_contact().
 */
void muvex_stanza_set_to_contact (MuvexStanza *self, MuvexContact *contact);

/**
 * muvex_stanza_extract_errors:
 * @stanza: a #MuvexStanza
 * @type: (out) (optional): where the error type is put, or NULL
 * @core: (out) (optional) (transfer full): where the core condition is put, or NULL
 * @specialized: (out) (optional) (transfer full): where the specialised condition is put, or NULL
 * @specialized_node: (out) (optional) (transfer none): where the specialised node is put, or NULL
 *
 * For a type='error' stanza, returns TRUE and fills the error type, the core
 * and specialised GErrors (caller frees) and the specialised node (owned by
 * the stanza).  FALSE when the stanza is no error.
 */
gboolean muvex_stanza_extract_errors (MuvexStanza *stanza, MuvexXmppErrorType *type, GError **core,
    GError **specialized, MuvexNode **specialized_node);
/**
 * muvex_stanza_extract_stream_error:
 * @stanza: a #MuvexStanza
 * @stream_error: (out) (optional) (transfer full): where the stream error is put, or NULL
 *
 * For a stream error, returns TRUE and sets @stream_error; FALSE otherwise.
 */
gboolean muvex_stanza_extract_stream_error (MuvexStanza *stanza, GError **stream_error);

G_END_DECLS

#endif
