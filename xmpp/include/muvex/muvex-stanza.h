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
  MUVEX_STANZA_TYPE_UNKNOWN,
  NUM_MUVEX_STANZA_TYPE
} MuvexStanzaType;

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
  MUVEX_STANZA_SUB_TYPE_UNKNOWN,
  NUM_MUVEX_STANZA_SUB_TYPE
} MuvexStanzaSubType;

/* Returns a new stanza (unref it) with an empty top element @name in @ns. */
MuvexStanza *muvex_stanza_new (const gchar *name, const gchar *ns);
/* Returns a new stanza (unref it) holding a deep copy of @old's tree; the
 * contacts are not copied. */
MuvexStanza *muvex_stanza_copy (MuvexStanza *old);
/* Returns a new stanza (unref it) of @type and @sub_type with optional
 * "from" and "to", filled from the 0-terminated build list that follows (see
 * muvex_node_add_build()).  NULL when @sub_type does not suit @type. */
MuvexStanza *muvex_stanza_build (
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from, const gchar *to, ...);
MuvexStanza *muvex_stanza_build_va (
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from, const gchar *to, va_list ap);
/* Like muvex_stanza_build(), addressed to @contact's JID; the stanza keeps
 * a reference to @contact. */
MuvexStanza *muvex_stanza_build_to_contact (
    MuvexStanzaType type, MuvexStanzaSubType sub_type, const gchar *from, MuvexContact *contact, ...);
/* Builds the result (or error) reply to a get/set @iq, addressed back with
 * its id, from the build list that follows.  The error reply also carries a
 * copy of @iq's payload.  Returns a new reference, or NULL when @iq has no id. */
MuvexStanza *muvex_stanza_build_iq_result (MuvexStanza *iq, ...);
MuvexStanza *muvex_stanza_build_iq_result_va (MuvexStanza *iq, va_list ap);
MuvexStanza *muvex_stanza_build_iq_error (MuvexStanza *iq, ...);
MuvexStanza *muvex_stanza_build_iq_error_va (MuvexStanza *iq, va_list ap);

/* The top element, owned by the stanza. */
MuvexNode *muvex_stanza_get_top_node (MuvexStanza *self);
/* Classifies the stanza by element name and "type" attribute; either
 * output may be NULL. */
void muvex_stanza_get_type_info (MuvexStanza *stanza, MuvexStanzaType *type, MuvexStanzaSubType *sub_type);
gboolean muvex_stanza_has_type (MuvexStanza *stanza, MuvexStanzaType type);
/* The "from" and "to" attributes, owned by the stanza; NULL when absent. */
const gchar *muvex_stanza_get_from (MuvexStanza *self);
const gchar *muvex_stanza_get_to (MuvexStanza *self);
/* The contacts attached to the stanza, owned by it (NULL when none); the
 * setters take a reference. */
MuvexContact *muvex_stanza_get_from_contact (MuvexStanza *self);
MuvexContact *muvex_stanza_get_to_contact (MuvexStanza *self);
void muvex_stanza_set_from_contact (MuvexStanza *self, MuvexContact *contact);
void muvex_stanza_set_to_contact (MuvexStanza *self, MuvexContact *contact);

/* For a type='error' stanza, returns TRUE and fills the error type, the core
 * and specialised GErrors (caller frees) and the specialised node (owned by
 * the stanza).  FALSE when the stanza is no error. */
gboolean muvex_stanza_extract_errors (MuvexStanza *stanza, MuvexXmppErrorType *type, GError **core,
    GError **specialized, MuvexNode **specialized_node);
/* For a stream error, returns TRUE and sets @stream_error; FALSE otherwise. */
gboolean muvex_stanza_extract_stream_error (MuvexStanza *stanza, GError **stream_error);

G_END_DECLS

#endif
