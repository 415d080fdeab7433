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


G_END_DECLS

#endif
