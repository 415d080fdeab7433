/* Stanza and stream errors and the registry of application error domains.
 * The registry is process-wide and not locked: register domains (and call
 * muvex_init) before other threads use errors.  No call blocks. */
#ifndef MUVEX_XMPP_ERROR_H
#define MUVEX_XMPP_ERROR_H

#include <glib.h>
#include <glib-object.h>
#include <muvex/muvex-node.h>

G_BEGIN_DECLS

/* The type of a stanza error: give up, go on (a warning), change the
 * request, authenticate first, or wait and retry. */
typedef enum {
  MUVEX_XMPP_ERROR_TYPE_CANCEL,
  MUVEX_XMPP_ERROR_TYPE_CONTINUE,
  MUVEX_XMPP_ERROR_TYPE_MODIFY,
  MUVEX_XMPP_ERROR_TYPE_AUTH,
  MUVEX_XMPP_ERROR_TYPE_WAIT
} MuvexXmppErrorType;

/* Codes of the MUVEX_XMPP_ERROR domain: the stanza error conditions of the
 * protocol, one each. */
typedef enum {
  MUVEX_XMPP_ERROR_UNDEFINED_CONDITION = 0,
  MUVEX_XMPP_ERROR_REDIRECT,
  MUVEX_XMPP_ERROR_GONE,
  MUVEX_XMPP_ERROR_BAD_REQUEST,
  MUVEX_XMPP_ERROR_UNEXPECTED_REQUEST,
  MUVEX_XMPP_ERROR_JID_MALFORMED,
  MUVEX_XMPP_ERROR_NOT_AUTHORIZED,
  MUVEX_XMPP_ERROR_PAYMENT_REQUIRED,
  MUVEX_XMPP_ERROR_FORBIDDEN,
  MUVEX_XMPP_ERROR_ITEM_NOT_FOUND,
  MUVEX_XMPP_ERROR_RECIPIENT_UNAVAILABLE,
  MUVEX_XMPP_ERROR_REMOTE_SERVER_NOT_FOUND,
  MUVEX_XMPP_ERROR_NOT_ALLOWED,
  MUVEX_XMPP_ERROR_NOT_ACCEPTABLE,
  MUVEX_XMPP_ERROR_REGISTRATION_REQUIRED,
  MUVEX_XMPP_ERROR_SUBSCRIPTION_REQUIRED,
  MUVEX_XMPP_ERROR_REMOTE_SERVER_TIMEOUT,
  MUVEX_XMPP_ERROR_CONFLICT,
  MUVEX_XMPP_ERROR_INTERNAL_SERVER_ERROR,
  MUVEX_XMPP_ERROR_RESOURCE_CONSTRAINT,
  MUVEX_XMPP_ERROR_FEATURE_NOT_IMPLEMENTED,
  MUVEX_XMPP_ERROR_SERVICE_UNAVAILABLE,
  MUVEX_XMPP_ERROR_POLICY_VIOLATION
} MuvexXmppError;

#define NUM_MUVEX_XMPP_ERRORS (MUVEX_XMPP_ERROR_POLICY_VIOLATION + 1)

/* Codes of the MUVEX_XMPP_STREAM_ERROR domain: the stream error conditions
 * of the protocol; UNKNOWN for one the library does not know. */
typedef enum {
  MUVEX_XMPP_STREAM_ERROR_BAD_FORMAT,
  MUVEX_XMPP_STREAM_ERROR_BAD_NAMESPACE_PREFIX,
  MUVEX_XMPP_STREAM_ERROR_CONFLICT,
  MUVEX_XMPP_STREAM_ERROR_CONNECTION_TIMEOUT,
  MUVEX_XMPP_STREAM_ERROR_HOST_GONE,
  MUVEX_XMPP_STREAM_ERROR_HOST_UNKNOWN,
  MUVEX_XMPP_STREAM_ERROR_IMPROPER_ADDRESSING,
  MUVEX_XMPP_STREAM_ERROR_INTERNAL_SERVER_ERROR,
  MUVEX_XMPP_STREAM_ERROR_INVALID_FROM,
  MUVEX_XMPP_STREAM_ERROR_INVALID_ID,
  MUVEX_XMPP_STREAM_ERROR_INVALID_NAMESPACE,
  MUVEX_XMPP_STREAM_ERROR_INVALID_XML,
  MUVEX_XMPP_STREAM_ERROR_NOT_AUTHORIZED,
  MUVEX_XMPP_STREAM_ERROR_POLICY_VIOLATION,
  MUVEX_XMPP_STREAM_ERROR_REMOTE_CONNECTION_FAILED,
  MUVEX_XMPP_STREAM_ERROR_RESOURCE_CONSTRAINT,
  MUVEX_XMPP_STREAM_ERROR_RESTRICTED_XML,
  MUVEX_XMPP_STREAM_ERROR_SEE_OTHER_HOST,
  MUVEX_XMPP_STREAM_ERROR_SYSTEM_SHUTDOWN,
  MUVEX_XMPP_STREAM_ERROR_UNDEFINED_CONDITION,
  MUVEX_XMPP_STREAM_ERROR_UNSUPPORTED_ENCODING,
  MUVEX_XMPP_STREAM_ERROR_UNSUPPORTED_STANZA_TYPE,
  MUVEX_XMPP_STREAM_ERROR_UNSUPPORTED_VERSION,
  MUVEX_XMPP_STREAM_ERROR_XML_NOT_WELL_FORMED,
  MUVEX_XMPP_STREAM_ERROR_UNKNOWN
} MuvexXmppStreamError;

/* Codes of the MUVEX_JINGLE_ERROR domain, Jingle's specialised stanza
 * errors: an action not allowed in the session's state, a tie between two
 * simultaneous requests, an unknown session, an unsupported info payload. */
typedef enum {
  MUVEX_JINGLE_ERROR_OUT_OF_ORDER,
  MUVEX_JINGLE_ERROR_TIE_BREAK,
  MUVEX_JINGLE_ERROR_UNKNOWN_SESSION,
  MUVEX_JINGLE_ERROR_UNSUPPORTED_INFO
} MuvexJingleError;

/* Codes of the MUVEX_SI_ERROR domain, stream initiation's specialised
 * errors: no offered stream method is acceptable, or the profile is not
 * understood. */
typedef enum {
  MUVEX_SI_ERROR_NO_VALID_STREAMS,
  MUVEX_SI_ERROR_BAD_PROFILE
} MuvexSIError;

/* One code of an application domain: its description, the core condition
 * it specialises, and the error type to use instead of that condition's
 * when override_type is set. */
typedef struct {
  const gchar *description;
  MuvexXmppError specializes;
  gboolean override_type;
  MuvexXmppErrorType type;
} MuvexXmppErrorSpecialization;

/* An application error domain: its quark, the GEnum type of its codes
 * (whose nicknames are the element names) and one specialisation per
 * code, in code order. */
typedef struct {
  GQuark domain;
  GType enum_type;
  MuvexXmppErrorSpecialization *codes;
} MuvexXmppErrorDomain;

/* The quarks of the four domains above. */
GQuark muvex_xmpp_error_quark (void);
GQuark muvex_xmpp_stream_error_quark (void);
GQuark muvex_jingle_error_quark (void);
GQuark muvex_si_error_quark (void);

#define MUVEX_XMPP_ERROR (muvex_xmpp_error_quark ())
#define MUVEX_XMPP_STREAM_ERROR (muvex_xmpp_stream_error_quark ())
#define MUVEX_JINGLE_ERROR (muvex_jingle_error_quark ())
#define MUVEX_SI_ERROR (muvex_si_error_quark ())

/**
 * muvex_xmpp_error_string:
 * @error: a stanza error condition
 *
 * Static condition name and English description of @error (NULL when unknown).
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *muvex_xmpp_error_string (MuvexXmppError error);
/**
 * muvex_xmpp_error_description:
 * @error: a stanza error condition
 *
 * See muvex_xmpp_error_string().
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *muvex_xmpp_error_description (MuvexXmppError error);

/**
 * muvex_xmpp_error_register_domain:
 * @domain: the domain's description, not copied
 *
 * Registers an application error domain; @domain must stay valid.
 */
void muvex_xmpp_error_register_domain (MuvexXmppErrorDomain *domain);
/* Registers (and forgets) the built-in domains; called by muvex_init(). */
void muvex_xmpp_error_init (void);
void muvex_xmpp_error_deinit (void);

/**
 * muvex_xmpp_stanza_error_to_string:
 * @error: an error of a registered domain
 *
 * Static condition name of a registered-domain @error, or NULL.
 *
 * Returns: (transfer none) (nullable): the string, or NULL
 */
const gchar *muvex_xmpp_stanza_error_to_string (GError *error);
/**
 * muvex_xmpp_error_extract:
 * @error: the <error/> element
 * @type: (out) (optional): where the type is put, or NULL
 * @core: (out) (optional) (transfer full): where the core condition is put, or NULL
 * @specialized: (out) (optional) (transfer full): where the specialised condition is put, or NULL
 * @specialized_node: (out) (optional) (transfer none): where the specialised node is put, or NULL
 *
 * Reads an <error/> element: its type, the core condition and the
 * specialised one as new GErrors (caller frees; specialised may stay
 * unset), and the specialised child node, owned by @error.
 */
void muvex_xmpp_error_extract (MuvexNode *error, MuvexXmppErrorType *type, GError **core,
    GError **specialized, MuvexNode **specialized_node);
/**
 * muvex_stanza_error_to_node:
 * @error: an error of MUVEX_XMPP_ERROR or of a registered domain; any other leaves the element empty,
 *     with a warning
 * @parent_node: the stanza element the <error/> is added to
 *
 * Appends an <error/> element describing @error to @parent_node and
 * returns it, owned by @parent_node.
 *
 * Returns: (transfer none): the error element
 */
MuvexNode *muvex_stanza_error_to_node (const GError *error, MuvexNode *parent_node);
/**
 * muvex_xmpp_stream_error_from_node:
 * @error: the stream error element
 *
 * Returns a new GError (MUVEX_XMPP_STREAM_ERROR) read from a stream error
 * element; g_error_free() it.
 *
 * Returns: (transfer full): the node
 */
GError *muvex_xmpp_stream_error_from_node (MuvexNode *error);

G_END_DECLS

#endif
