/* Declarations shared between the Jingle sources. */
#ifndef MUVEX_JINGLE_INTERNAL_H
#define MUVEX_JINGLE_INTERNAL_H

#include "muvex/muvex-jingle.h"
#include "muvex/muvex-xmpp-error.h"
#include "muvex/muvex-utils.h"

G_BEGIN_DECLS

/* Property ids every transport class uses. */
enum {
  JINGLE_TRANSPORT_PROP_CONTENT = 1,
  JINGLE_TRANSPORT_PROP_TRANSPORT_NS,
  JINGLE_TRANSPORT_PROP_STATE,
};

/**
 * _muvex_jingle_transport_install:
 * @klass: the class of a transport type
 *
 * Installs the transport properties on a class and makes its
 * "new-candidates" signal, whose id is returned.
 *
 * Returns: the id of the "new-candidates" signal
 */
guint _muvex_jingle_transport_install (GObjectClass *klass);

/* The fields behind those properties, at the start of each transport's
 * private data, and the property accessors over them. */
typedef struct {
  MuvexJingleContent *content;
  MuvexJingleTransportState state;
  gchar *transport_ns;
} MuvexJingleTransportProps;
/**
 * _muvex_jingle_transport_get_property:
 * @object: the transport
 * @props: the transport's property fields
 * @property_id: one of the JINGLE_TRANSPORT_PROP_ ids
 * @value: where the property's value is put
 * @pspec: the #GParamSpec of the property, for the warning about an unknown id
 *
 * The get_property of the transport properties, over @props.
 */
void _muvex_jingle_transport_get_property (
    GObject *object, MuvexJingleTransportProps *props, guint property_id, GValue *value, GParamSpec *pspec);
/**
 * _muvex_jingle_transport_set_property:
 * @object: the transport
 * @props: the transport's property fields
 * @property_id: one of the JINGLE_TRANSPORT_PROP_ ids
 * @value: the property's new value
 * @pspec: the #GParamSpec of the property, for the warning about an unknown id
 *
 * The set_property of the transport properties, over @props.
 */
void _muvex_jingle_transport_set_property (GObject *object, MuvexJingleTransportProps *props,
    guint property_id, const GValue *value, GParamSpec *pspec);

/* The session's "state" and "local-initiator". */
/**
 * _muvex_jingle_session_get_state:
 * @sess: a #MuvexJingleSession
 *
 * The session's "state".
 *
 * Returns: the state
 */
MuvexJingleState _muvex_jingle_session_get_state (MuvexJingleSession *sess);
/**
 * _muvex_jingle_session_is_local_initiator:
 * @sess: a #MuvexJingleSession
 *
 * The session's "local-initiator".
 *
 * Returns: TRUE when this side started the session
 */
gboolean _muvex_jingle_session_is_local_initiator (MuvexJingleSession *sess);
/**
 * _muvex_jingle_reason_from_name:
 * @name: (nullable): the element name, or NULL
 * @reason: (out): where the reason is put when there is one
 *
 * The reason named by an element name, FALSE when none.
 */
gboolean _muvex_jingle_reason_from_name (const gchar *name, MuvexJingleReason *reason);

/**
 * _muvex_jingle_bad_request:
 * @error: return location for a #GError, or NULL
 * @format: a printf() format of the error's message
 * @...: the arguments of @format
 *
 * Sets a bad-request error of the stanza error domain.
 */
void _muvex_jingle_bad_request (GError **error, const gchar *format, ...) G_GNUC_PRINTF (2, 3);

/**
 * _muvex_jingle_leading_long:
 * @s: (nullable): the text, or NULL
 *
 * The C-style leading decimal number of @s (0 when none).
 *
 * Returns: the number, or 0
 */
glong _muvex_jingle_leading_long (const gchar *s);

G_END_DECLS

#endif
