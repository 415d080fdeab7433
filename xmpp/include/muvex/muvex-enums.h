/* Public enumerations of the library that are registered as GTypes (see
 * muvex-enumtypes.h) and used by the connector, authentication, TLS, data
 * form, publish-subscribe, multi-user chat and Jingle code. */
#ifndef MUVEX_ENUMS_H
#define MUVEX_ENUMS_H

#include <glib.h>

G_BEGIN_DECLS

/* Codes of the MUVEX_AUTH_ERROR domain (muvex-auth-handler.h): why authenticating
 * the stream failed, from no usable mechanism or credentials to the server's
 * refusal (FAILURE, NOT_AUTHORIZED), a lost connection (NETWORK,
 * CONNRESET), a broken stream or reply, or a resource name in use. */
typedef enum {
  MUVEX_AUTH_ERROR_INIT_FAILED,
  MUVEX_AUTH_ERROR_NOT_SUPPORTED,
  MUVEX_AUTH_ERROR_NO_SUPPORTED_MECHANISMS,
  MUVEX_AUTH_ERROR_NETWORK,
  MUVEX_AUTH_ERROR_INVALID_REPLY,
  MUVEX_AUTH_ERROR_NO_CREDENTIALS,
  MUVEX_AUTH_ERROR_FAILURE,
  MUVEX_AUTH_ERROR_CONNRESET,
  MUVEX_AUTH_ERROR_STREAM,
  MUVEX_AUTH_ERROR_RESOURCE_CONFLICT,
  MUVEX_AUTH_ERROR_NOT_AUTHORIZED
} MuvexAuthError;

/* Codes of the MUVEX_CONNECTOR_ERROR domain (muvex-connector.h): the step of
 * setting up a client stream that failed (address, stream features, TLS,
 * resource binding, session, in-band registration and unregistration) and
 * how the server answered it; INSECURE when the stream could not be made as
 * secure as the connector was told to require. */
typedef enum {
  MUVEX_CONNECTOR_ERROR_UNKNOWN,
  MUVEX_CONNECTOR_ERROR_IN_PROGRESS,
  MUVEX_CONNECTOR_ERROR_BAD_JID,
  MUVEX_CONNECTOR_ERROR_NON_XMPP_V1_SERVER,
  MUVEX_CONNECTOR_ERROR_BAD_FEATURES,
  MUVEX_CONNECTOR_ERROR_TLS_UNAVAILABLE,
  MUVEX_CONNECTOR_ERROR_TLS_REFUSED,
  MUVEX_CONNECTOR_ERROR_TLS_SESSION_FAILED,
  MUVEX_CONNECTOR_ERROR_BIND_UNAVAILABLE,
  MUVEX_CONNECTOR_ERROR_BIND_FAILED,
  MUVEX_CONNECTOR_ERROR_BIND_INVALID,
  MUVEX_CONNECTOR_ERROR_BIND_DENIED,
  MUVEX_CONNECTOR_ERROR_BIND_CONFLICT,
  MUVEX_CONNECTOR_ERROR_BIND_REJECTED,
  MUVEX_CONNECTOR_ERROR_SESSION_FAILED,
  MUVEX_CONNECTOR_ERROR_SESSION_DENIED,
  MUVEX_CONNECTOR_ERROR_SESSION_CONFLICT,
  MUVEX_CONNECTOR_ERROR_SESSION_REJECTED,
  MUVEX_CONNECTOR_ERROR_INSECURE,
  MUVEX_CONNECTOR_ERROR_REGISTRATION_FAILED,
  MUVEX_CONNECTOR_ERROR_REGISTRATION_UNAVAILABLE,
  MUVEX_CONNECTOR_ERROR_REGISTRATION_UNSUPPORTED,
  MUVEX_CONNECTOR_ERROR_REGISTRATION_EMPTY,
  MUVEX_CONNECTOR_ERROR_REGISTRATION_CONFLICT,
  MUVEX_CONNECTOR_ERROR_REGISTRATION_REJECTED,
  MUVEX_CONNECTOR_ERROR_UNREGISTER_FAILED,
  MUVEX_CONNECTOR_ERROR_UNREGISTER_DENIED
} MuvexConnectorError;

/* The type of a data form field (muvex-data-form.h), one per field type of
 * the form protocol ("boolean", "fixed", "hidden", "jid-multi", ...). */
typedef enum {
  MUVEX_DATA_FORM_FIELD_TYPE_BOOLEAN = 1,
  MUVEX_DATA_FORM_FIELD_TYPE_FIXED,
  MUVEX_DATA_FORM_FIELD_TYPE_HIDDEN,
  MUVEX_DATA_FORM_FIELD_TYPE_JID_MULTI,
  MUVEX_DATA_FORM_FIELD_TYPE_JID_SINGLE,
  MUVEX_DATA_FORM_FIELD_TYPE_LIST_MULTI,
  MUVEX_DATA_FORM_FIELD_TYPE_LIST_SINGLE,
  MUVEX_DATA_FORM_FIELD_TYPE_TEXT_MULTI,
  MUVEX_DATA_FORM_FIELD_TYPE_TEXT_PRIVATE,
  MUVEX_DATA_FORM_FIELD_TYPE_TEXT_SINGLE
} MuvexDataFormFieldType;

/* Codes of the MUVEX_DATA_FORM_ERROR domain: there is no data form element,
 * or the form's type is neither "form" nor "result". */
typedef enum {
  MUVEX_DATA_FORM_ERROR_NOT_FORM,
  MUVEX_DATA_FORM_ERROR_WRONG_TYPE
} MuvexDataFormError;

/* Where a STUN server came from: the application, the server's Jingle
 * information answer, or the fallback; once the application has set one,
 * the server's answers no longer replace it. */
typedef enum {
  MUVEX_STUN_SERVER_USER_SPECIFIED,
  MUVEX_STUN_SERVER_DISCOVERED,
  MUVEX_STUN_SERVER_FALLBACK
} MuvexStunServerSource;

/* Why a Jingle session or content was terminated, one per reason element of
 * the protocol; UNKNOWN for a reason the library does not know. */
typedef enum {
  MUVEX_JINGLE_REASON_UNKNOWN,
  MUVEX_JINGLE_REASON_ALTERNATIVE_SESSION,
  MUVEX_JINGLE_REASON_BUSY,
  MUVEX_JINGLE_REASON_CANCEL,
  MUVEX_JINGLE_REASON_CONNECTIVITY_ERROR,
  MUVEX_JINGLE_REASON_DECLINE,
  MUVEX_JINGLE_REASON_EXPIRED,
  MUVEX_JINGLE_REASON_FAILED_APPLICATION,
  MUVEX_JINGLE_REASON_FAILED_TRANSPORT,
  MUVEX_JINGLE_REASON_GENERAL_ERROR,
  MUVEX_JINGLE_REASON_GONE,
  MUVEX_JINGLE_REASON_INCOMPATIBLE_PARAMETERS,
  MUVEX_JINGLE_REASON_MEDIA_ERROR,
  MUVEX_JINGLE_REASON_SECURITY_ERROR,
  MUVEX_JINGLE_REASON_SUCCESS,
  MUVEX_JINGLE_REASON_TIMEOUT,
  MUVEX_JINGLE_REASON_UNSUPPORTED_APPLICATIONS,
  MUVEX_JINGLE_REASON_UNSUPPORTED_TRANSPORTS
} MuvexJingleReason;

/* The status codes of a multi-user chat presence or message, as flags that
 * can be combined: room configuration changes, the user's own presence, a
 * newly made room, forced or own nick changes, and the reasons for being
 * banned or kicked. */
typedef enum {
  MUVEX_MUC_CODE_UNKNOWN = 0,
  MUVEX_MUC_CODE_ONYMOUS = 1 << 0,
  MUVEX_MUC_CODE_AF_CHANGE_OOB = 1 << 1,
  MUVEX_MUC_CODE_CFG_SHOW_UNAVAILABLE = 1 << 2,
  MUVEX_MUC_CODE_CFG_HIDE_UNAVAILABLE = 1 << 3,
  MUVEX_MUC_CODE_CFG_NONPRIVACY = 1 << 4,
  MUVEX_MUC_CODE_OWN_PRESENCE = 1 << 5,
  MUVEX_MUC_CODE_CFG_LOGGING_ENABLED = 1 << 6,
  MUVEX_MUC_CODE_CFG_LOGGING_DISABLED = 1 << 7,
  MUVEX_MUC_CODE_CFG_ONYMOUS = 1 << 8,
  MUVEX_MUC_CODE_CFG_SEMIONYMOUS = 1 << 9,
  MUVEX_MUC_CODE_CFG_ANONYMOUS = 1 << 10,
  MUVEX_MUC_CODE_NEW_ROOM = 1 << 11,
  MUVEX_MUC_CODE_NICK_CHANGE_FORCED = 1 << 12,
  MUVEX_MUC_CODE_BANNED = 1 << 13,
  MUVEX_MUC_CODE_NICK_CHANGE_USER = 1 << 14,
  MUVEX_MUC_CODE_KICKED = 1 << 15,
  MUVEX_MUC_CODE_KICKED_AFFILIATION = 1 << 16,
  MUVEX_MUC_CODE_KICKED_ROOM_PRIVATISED = 1 << 17,
  MUVEX_MUC_CODE_KICKED_SHUTDOWN = 1 << 18
} MuvexMucStatusCode;

/* A chat room occupant's role, from none to moderator. */
typedef enum {
  MUVEX_MUC_ROLE_NONE,
  MUVEX_MUC_ROLE_VISITOR,
  MUVEX_MUC_ROLE_PARTICIPANT,
  MUVEX_MUC_ROLE_MODERATOR
} MuvexMucRole;

/* A user's lasting affiliation with a chat room, from banned (OUTCAST) to
 * owner. */
typedef enum {
  MUVEX_MUC_AFFILIATION_OUTCAST = -1,
  MUVEX_MUC_AFFILIATION_NONE = 0,
  MUVEX_MUC_AFFILIATION_MEMBER,
  MUVEX_MUC_AFFILIATION_ADMIN,
  MUVEX_MUC_AFFILIATION_OWNER
} MuvexMucAffiliation;

/* The features a chat room announces in its service discovery answer, as
 * flags (hidden or public, members only, moderated, anonymous or not,
 * password protected, persistent or temporary, ...). */
typedef enum {
  MUVEX_MUC_MODERN = 1 << 0,
  MUVEX_MUC_FORM_REGISTER = 1 << 1,
  MUVEX_MUC_FORM_ROOMCONFIG = 1 << 2,
  MUVEX_MUC_FORM_ROOMINFO = 1 << 3,
  MUVEX_MUC_HIDDEN = 1 << 4,
  MUVEX_MUC_MEMBERSONLY = 1 << 5,
  MUVEX_MUC_MODERATED = 1 << 6,
  MUVEX_MUC_NONANONYMOUS = 1 << 7,
  MUVEX_MUC_OPEN = 1 << 8,
  MUVEX_MUC_PASSWORDPROTECTED = 1 << 9,
  MUVEX_MUC_PERSISTENT = 1 << 10,
  MUVEX_MUC_PUBLIC = 1 << 11,
  MUVEX_MUC_ROOMS = 1 << 12,
  MUVEX_MUC_SEMIANONYMOUS = 1 << 13,
  MUVEX_MUC_TEMPORARY = 1 << 14,
  MUVEX_MUC_UNMODERATED = 1 << 15,
  MUVEX_MUC_UNSECURED = 1 << 16,
  MUVEX_MUC_OBSOLETE = 1 << 17
} MuvexMucFeature;

/* The kind of a chat room message: none, a plain one, an action ("/me"),
 * or a notice of the room itself. */
typedef enum {
  MUVEX_MUC_MSG_NONE,
  MUVEX_MUC_MSG_NORMAL,
  MUVEX_MUC_MSG_ACTION,
  MUVEX_MUC_MSG_NOTICE
} MuvexMucMsgType;

/* The chat state carried by a room message (active, composing, inactive,
 * paused); NONE when it has none. */
typedef enum {
  MUVEX_MUC_MSG_STATE_NONE = -1,
  MUVEX_MUC_MSG_STATE_ACTIVE = 0,
  MUVEX_MUC_MSG_STATE_COMPOSING,
  MUVEX_MUC_MSG_STATE_INACTIVE,
  MUVEX_MUC_MSG_STATE_PAUSED
} MuvexMucMsgState;

/* Where joining a chat room has got to: made, join sent, authenticating
 * to the room, joined, or ended. */
typedef enum {
  MUVEX_MUC_CREATED,
  MUVEX_MUC_INITIATED,
  MUVEX_MUC_AUTH,
  MUVEX_MUC_JOINED,
  MUVEX_MUC_ENDED
} MuvexMucState;

/* A user's affiliation with a publish-subscribe node, from owner to banned
 * (OUTCAST). */
typedef enum {
  MUVEX_PUBSUB_AFFILIATION_OWNER,
  MUVEX_PUBSUB_AFFILIATION_PUBLISHER,
  MUVEX_PUBSUB_AFFILIATION_PUBLISH_ONLY,
  MUVEX_PUBSUB_AFFILIATION_MEMBER,
  MUVEX_PUBSUB_AFFILIATION_NONE,
  MUVEX_PUBSUB_AFFILIATION_OUTCAST
} MuvexPubsubAffiliationState;

/* Codes of the MUVEX_PUBSUB_SERVICE_ERROR domain: WRONG_REPLY for an answer
 * of the service that is not what the request asks for. */
typedef enum {
  MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY
} MuvexPubsubServiceError;

/* The state of a subscription to a publish-subscribe node: none, waiting
 * for approval, subscribed, or waiting to be configured. */
typedef enum {
  MUVEX_PUBSUB_SUBSCRIPTION_NONE,
  MUVEX_PUBSUB_SUBSCRIPTION_PENDING,
  MUVEX_PUBSUB_SUBSCRIPTION_SUBSCRIBED,
  MUVEX_PUBSUB_SUBSCRIPTION_UNCONFIGURED
} MuvexPubsubSubscriptionState;

/* How strictly a peer's certificate is checked (muvex-tls-session.h):
 * STRICT also refuses a certificate that signs itself, NORMAL accepts
 * version 1 authority certificates, LENIENT also skips the authority's
 * signing rights, weak signature algorithms and the validity dates. */
typedef enum {
  MUVEX_TLS_VERIFY_STRICT,
  MUVEX_TLS_VERIFY_NORMAL,
  MUVEX_TLS_VERIFY_LENIENT
} MuvexTLSVerificationLevel;

/* The outcome of checking a peer's certificate: OK, or what is wrong with
 * it (invalid, another name, revoked, unknown or unauthorised signer, an
 * insecure algorithm, not yet or no longer valid, none sent, a suspected
 * denial of service, an internal or another error). */
typedef enum {
  MUVEX_TLS_CERT_OK,
  MUVEX_TLS_CERT_INVALID,
  MUVEX_TLS_CERT_NAME_MISMATCH,
  MUVEX_TLS_CERT_REVOKED,
  MUVEX_TLS_CERT_SIGNER_UNKNOWN,
  MUVEX_TLS_CERT_SIGNER_UNAUTHORISED,
  MUVEX_TLS_CERT_INSECURE,
  MUVEX_TLS_CERT_NOT_ACTIVE,
  MUVEX_TLS_CERT_EXPIRED,
  MUVEX_TLS_CERT_NO_CERTIFICATE,
  MUVEX_TLS_CERT_MAYBE_DOS,
  MUVEX_TLS_CERT_INTERNAL_ERROR,
  MUVEX_TLS_CERT_UNKNOWN_ERROR
} MuvexTLSCertStatus;

/* The kind of certificate a TLS session uses: none, X.509 or OpenPGP. */
typedef enum {
  MUVEX_TLS_CERT_TYPE_NONE,
  MUVEX_TLS_CERT_TYPE_X509,
  MUVEX_TLS_CERT_TYPE_OPENPGP
} MuvexTLSCertType;

G_END_DECLS

#endif
