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

/* Installs the transport properties on a class and makes its
 * "new-candidates" signal, whose id is returned. */
guint _muvex_jingle_transport_install (GObjectClass *klass);

/* The fields behind those properties, at the start of each transport's
 * private data, and the property accessors over them. */
typedef struct {
  MuvexJingleContent *content;
  MuvexJingleTransportState state;
  gchar *transport_ns;
} MuvexJingleTransportProps;
void _muvex_jingle_transport_get_property (
    GObject *object, MuvexJingleTransportProps *props, guint property_id, GValue *value, GParamSpec *pspec);
void _muvex_jingle_transport_set_property (GObject *object, MuvexJingleTransportProps *props,
    guint property_id, const GValue *value, GParamSpec *pspec);

/* The session's "state" and "local-initiator". */
MuvexJingleState _muvex_jingle_session_get_state (MuvexJingleSession *sess);
gboolean _muvex_jingle_session_is_local_initiator (MuvexJingleSession *sess);
/* The reason named by an element name, FALSE when none. */
gboolean _muvex_jingle_reason_from_name (const gchar *name, MuvexJingleReason *reason);

/* Sets a bad-request error of the stanza error domain. */
void _muvex_jingle_bad_request (GError **error, const gchar *format, ...) G_GNUC_PRINTF (2, 3);

/* The C-style leading decimal number of @s (0 when none). */
glong _muvex_jingle_leading_long (const gchar *s);

G_END_DECLS

#endif
