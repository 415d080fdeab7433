/* Stanzas: top-level elements of an XMPP stream. */
#ifndef MUVEX_STANZA_H
#define MUVEX_STANZA_H

#include <stdarg.h>
#include <glib-object.h>
#include <muvex/muvex-node.h>
#include <muvex/muvex-contact.h>
#include <muvex/muvex-xmpp-error.h>

G_BEGIN_DECLS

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
#define MUVEX_STANZA(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_STANZA, MuvexStanza))
#define MUVEX_STANZA_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_STANZA, MuvexStanzaClass))
#define MUVEX_IS_STANZA(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_STANZA))
#define MUVEX_IS_STANZA_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_STANZA))
#define MUVEX_STANZA_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_STANZA, MuvexStanzaClass))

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

MuvexStanza *muvex_stanza_new (const gchar *name, const gchar *ns);
MuvexStanza *muvex_stanza_copy (MuvexStanza *old);
MuvexStanza *muvex_stanza_build (MuvexStanzaType type,
    MuvexStanzaSubType sub_type, const gchar *from, const gchar *to, ...);
MuvexStanza *muvex_stanza_build_va (MuvexStanzaType type,
    MuvexStanzaSubType sub_type, const gchar *from, const gchar *to,
    va_list ap);
MuvexStanza *muvex_stanza_build_to_contact (MuvexStanzaType type,
    MuvexStanzaSubType sub_type, const gchar *from, MuvexContact *contact,
    ...);
MuvexStanza *muvex_stanza_build_iq_result (MuvexStanza *iq, ...);
MuvexStanza *muvex_stanza_build_iq_result_va (MuvexStanza *iq, va_list ap);
MuvexStanza *muvex_stanza_build_iq_error (MuvexStanza *iq, ...);
MuvexStanza *muvex_stanza_build_iq_error_va (MuvexStanza *iq, va_list ap);

MuvexNode *muvex_stanza_get_top_node (MuvexStanza *self);
void muvex_stanza_get_type_info (MuvexStanza *stanza, MuvexStanzaType *type,
    MuvexStanzaSubType *sub_type);
gboolean muvex_stanza_has_type (MuvexStanza *stanza, MuvexStanzaType type);
const gchar *muvex_stanza_get_from (MuvexStanza *self);
const gchar *muvex_stanza_get_to (MuvexStanza *self);
MuvexContact *muvex_stanza_get_from_contact (MuvexStanza *self);
MuvexContact *muvex_stanza_get_to_contact (MuvexStanza *self);
void muvex_stanza_set_from_contact (MuvexStanza *self,
    MuvexContact *contact);
void muvex_stanza_set_to_contact (MuvexStanza *self, MuvexContact *contact);

gboolean muvex_stanza_extract_errors (MuvexStanza *stanza,
    MuvexXmppErrorType *type, GError **core, GError **specialized,
    MuvexNode **specialized_node);
gboolean muvex_stanza_extract_stream_error (MuvexStanza *stanza,
    GError **stream_error);

G_END_DECLS

#endif
