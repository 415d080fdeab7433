// Registration of the library's enumerations as GTypes: each on its first
// call, once, whichever threads make it.
#include "muvex/muvex-enumtypes.h"
#include "muvex/muvex-xmpp-error.h"
#include "muvex/muvex-xmpp-reader.h"
#include "muvex/muvex-enums.h"

// Gives GLib runtime descriptions of the library's enumerations, so that code holding a GType can
// turn a number into a constant name or a short nick and back. Constant tables hold one row per
// value and end in a null row. A macro then wraps each table in a function that registers it and
// returns the resulting GType. The functions share no state: each keeps its own type id, so they
// may be called in any order. Plain enumerations and bit flags go through different macros,
// because GLib keeps them as different kinds of type.
#define ROW(value, nick) \
  {                      \
    value, #value, nick  \
  }
// GLib finds the end of a table by the NULL name, not by the 0 value, so an ordinary row may have
// the value 0. A table without this row would be read past its end.
#define END_ROW   \
  {               \
    0, NULL, NULL \
  }

// For values that may be ORed together. The table must be an array of GFlagsValue, whose value is
// unsigned; passing a GEnumValue table does not compile, as the pointer types are unrelated. When
// GLib sets up the class it ORs all the rows into a mask of known bits, so a bit with no row here
// is not part of that mask.
#define DEFINE_FLAGS_TYPE(func, type_name, table)                         \
  GType func (void)                                                       \
  {                                                                       \
    static const GType type = g_flags_register_static (type_name, table); \
    return type;                                                          \
  }

// For values of which one holds at a time. The local static is initialised under the guard that
// C++11 puts around such variables: a second thread arriving during registration waits, then reads
// the finished id. Building with thread-safe statics turned off would remove that guard. GLib
// keeps the pointer to the table rather than copying the rows, so a table must live as long as the
// process, as the namespace-scope arrays below do.
#define DEFINE_ENUM_TYPE(func, type_name, table)                         \
  GType func (void)                                                      \
  {                                                                      \
    static const GType type = g_enum_register_static (type_name, table); \
    return type;                                                         \
  }

namespace {

// The # in ROW turns the constant's own spelling into the name, so ROW
// (MUVEX_XMPP_ERROR_TYPE_WAIT, "wait") yields the value, "MUVEX_XMPP_ERROR_TYPE_WAIT" and "wait".
// Renaming a constant therefore changes the name seen at run time, while the nick stays as typed.
// These nicks are also the values XMPP allows in the type attribute of a stanza error.
const GEnumValue xmpp_error_type_values[] = { ROW (MUVEX_XMPP_ERROR_TYPE_CANCEL, "cancel"),
  ROW (MUVEX_XMPP_ERROR_TYPE_CONTINUE, "continue"), ROW (MUVEX_XMPP_ERROR_TYPE_MODIFY, "modify"),
  ROW (MUVEX_XMPP_ERROR_TYPE_AUTH, "auth"), ROW (MUVEX_XMPP_ERROR_TYPE_WAIT, "wait"), END_ROW };

// The nicks are spelled like the condition elements of XMPP stanza errors, with hyphens where the
// constants have underscores. GLib compares nicks exactly, so "item_not_found" would not find the
// "item-not-found" row. Row order has no effect on a lookup by number or by nick as long as
// neither occurs twice.
const GEnumValue xmpp_error_values[] = { ROW (MUVEX_XMPP_ERROR_UNDEFINED_CONDITION, "undefined-condition"),
  ROW (MUVEX_XMPP_ERROR_REDIRECT, "redirect"), ROW (MUVEX_XMPP_ERROR_GONE, "gone"),
  ROW (MUVEX_XMPP_ERROR_BAD_REQUEST, "bad-request"),
  ROW (MUVEX_XMPP_ERROR_UNEXPECTED_REQUEST, "unexpected-request"),
  ROW (MUVEX_XMPP_ERROR_JID_MALFORMED, "jid-malformed"),
  ROW (MUVEX_XMPP_ERROR_NOT_AUTHORIZED, "not-authorized"),
  ROW (MUVEX_XMPP_ERROR_PAYMENT_REQUIRED, "payment-required"), ROW (MUVEX_XMPP_ERROR_FORBIDDEN, "forbidden"),
  ROW (MUVEX_XMPP_ERROR_ITEM_NOT_FOUND, "item-not-found"),
  ROW (MUVEX_XMPP_ERROR_RECIPIENT_UNAVAILABLE, "recipient-unavailable"),
  ROW (MUVEX_XMPP_ERROR_REMOTE_SERVER_NOT_FOUND, "remote-server-not-found"),
  ROW (MUVEX_XMPP_ERROR_NOT_ALLOWED, "not-allowed"), ROW (MUVEX_XMPP_ERROR_NOT_ACCEPTABLE, "not-acceptable"),
  ROW (MUVEX_XMPP_ERROR_REGISTRATION_REQUIRED, "registration-required"),
  ROW (MUVEX_XMPP_ERROR_SUBSCRIPTION_REQUIRED, "subscription-required"),
  ROW (MUVEX_XMPP_ERROR_REMOTE_SERVER_TIMEOUT, "remote-server-timeout"),
  ROW (MUVEX_XMPP_ERROR_CONFLICT, "conflict"),
  ROW (MUVEX_XMPP_ERROR_INTERNAL_SERVER_ERROR, "internal-server-error"),
  ROW (MUVEX_XMPP_ERROR_RESOURCE_CONSTRAINT, "resource-constraint"),
  ROW (MUVEX_XMPP_ERROR_FEATURE_NOT_IMPLEMENTED, "feature-not-implemented"),
  ROW (MUVEX_XMPP_ERROR_SERVICE_UNAVAILABLE, "service-unavailable"),
  ROW (MUVEX_XMPP_ERROR_POLICY_VIOLATION, "policy-violation"), END_ROW };

// Conditions specific to Jingle, registered as a type apart from the general stanza errors. A
// number has meaning only together with its GType: the same integer may stand for another
// condition in another table, so look it up in the class it came from.
const GEnumValue jingle_error_values[] = { ROW (MUVEX_JINGLE_ERROR_OUT_OF_ORDER, "out-of-order"),
  ROW (MUVEX_JINGLE_ERROR_TIE_BREAK, "tie-break"),
  ROW (MUVEX_JINGLE_ERROR_UNKNOWN_SESSION, "unknown-session"),
  ROW (MUVEX_JINGLE_ERROR_UNSUPPORTED_INFO, "unsupported-info"), END_ROW };

// Conditions of stream initiation, again with a type of their own. With two rows, any number other
// than these two values makes g_enum_get_value return NULL, which a caller must be ready for.
const GEnumValue si_error_values[] = { ROW (MUVEX_SI_ERROR_NO_VALID_STREAMS, "no-valid-streams"),
  ROW (MUVEX_SI_ERROR_BAD_PROFILE, "bad-profile"), END_ROW };

// Errors that concern the whole stream rather than one stanza. Six nicks also occur in
// xmpp_error_values: "conflict", "internal-server-error", "not-authorized", "policy-violation",
// "resource-constraint" and "undefined-condition". A nick is thus unique only within its table,
// and text alone does not tell a stream error from a stanza error. The last row, "unknown", is not
// a condition defined by XMPP, unlike "undefined-condition", which is.
const GEnumValue xmpp_stream_error_values[] = { ROW (MUVEX_XMPP_STREAM_ERROR_BAD_FORMAT, "bad-format"),
  ROW (MUVEX_XMPP_STREAM_ERROR_BAD_NAMESPACE_PREFIX, "bad-namespace-prefix"),
  ROW (MUVEX_XMPP_STREAM_ERROR_CONFLICT, "conflict"),
  ROW (MUVEX_XMPP_STREAM_ERROR_CONNECTION_TIMEOUT, "connection-timeout"),
  ROW (MUVEX_XMPP_STREAM_ERROR_HOST_GONE, "host-gone"),
  ROW (MUVEX_XMPP_STREAM_ERROR_HOST_UNKNOWN, "host-unknown"),
  ROW (MUVEX_XMPP_STREAM_ERROR_IMPROPER_ADDRESSING, "improper-addressing"),
  ROW (MUVEX_XMPP_STREAM_ERROR_INTERNAL_SERVER_ERROR, "internal-server-error"),
  ROW (MUVEX_XMPP_STREAM_ERROR_INVALID_FROM, "invalid-from"),
  ROW (MUVEX_XMPP_STREAM_ERROR_INVALID_ID, "invalid-id"),
  ROW (MUVEX_XMPP_STREAM_ERROR_INVALID_NAMESPACE, "invalid-namespace"),
  ROW (MUVEX_XMPP_STREAM_ERROR_INVALID_XML, "invalid-xml"),
  ROW (MUVEX_XMPP_STREAM_ERROR_NOT_AUTHORIZED, "not-authorized"),
  ROW (MUVEX_XMPP_STREAM_ERROR_POLICY_VIOLATION, "policy-violation"),
  ROW (MUVEX_XMPP_STREAM_ERROR_REMOTE_CONNECTION_FAILED, "remote-connection-failed"),
  ROW (MUVEX_XMPP_STREAM_ERROR_RESOURCE_CONSTRAINT, "resource-constraint"),
  ROW (MUVEX_XMPP_STREAM_ERROR_RESTRICTED_XML, "restricted-xml"),
  ROW (MUVEX_XMPP_STREAM_ERROR_SEE_OTHER_HOST, "see-other-host"),
  ROW (MUVEX_XMPP_STREAM_ERROR_SYSTEM_SHUTDOWN, "system-shutdown"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNDEFINED_CONDITION, "undefined-condition"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNSUPPORTED_ENCODING, "unsupported-encoding"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNSUPPORTED_STANZA_TYPE, "unsupported-stanza-type"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNSUPPORTED_VERSION, "unsupported-version"),
  ROW (MUVEX_XMPP_STREAM_ERROR_XML_NOT_WELL_FORMED, "xml-not-well-formed"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNKNOWN, "unknown"), END_ROW };

// These are states, not error codes, although one of them has the nick "error". The codes that
// tell failures apart are in the next table, under a separate type.
const GEnumValue xmpp_reader_state_values[] = { ROW (MUVEX_XMPP_READER_STATE_INITIAL, "initial"),
  ROW (MUVEX_XMPP_READER_STATE_OPENED, "opened"), ROW (MUVEX_XMPP_READER_STATE_CLOSED, "closed"),
  ROW (MUVEX_XMPP_READER_STATE_ERROR, "error"), END_ROW };

// A new reader error needs a row here as well as its constant: without one the code still
// compiles, but GLib cannot find a name for the number.
const GEnumValue xmpp_reader_error_values[]
    = { ROW (MUVEX_XMPP_READER_ERROR_INVALID_STREAM_START, "invalid-stream-start"),
        ROW (MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "parse-error"), END_ROW };

// Nicks are typed by hand and not derived from the constants, so their hyphens follow what is
// written here: "connreset" is a single word, while "resource-conflict" has a hyphen. Code that
// looks up by nick depends on these exact spellings.
const GEnumValue muvex_auth_error_values[] = { ROW (MUVEX_AUTH_ERROR_INIT_FAILED, "init-failed"),
  ROW (MUVEX_AUTH_ERROR_NOT_SUPPORTED, "not-supported"),
  ROW (MUVEX_AUTH_ERROR_NO_SUPPORTED_MECHANISMS, "no-supported-mechanisms"),
  ROW (MUVEX_AUTH_ERROR_NETWORK, "network"), ROW (MUVEX_AUTH_ERROR_INVALID_REPLY, "invalid-reply"),
  ROW (MUVEX_AUTH_ERROR_NO_CREDENTIALS, "no-credentials"), ROW (MUVEX_AUTH_ERROR_FAILURE, "failure"),
  ROW (MUVEX_AUTH_ERROR_CONNRESET, "connreset"), ROW (MUVEX_AUTH_ERROR_STREAM, "stream"),
  ROW (MUVEX_AUTH_ERROR_RESOURCE_CONFLICT, "resource-conflict"),
  ROW (MUVEX_AUTH_ERROR_NOT_AUTHORIZED, "not-authorized"), END_ROW };

// The first part of most nicks gives the step concerned, such as tls, bind, session, registration
// or unregister. It has to stay, because the endings repeat: "bind-conflict", "session-conflict"
// and "registration-conflict" differ in nothing else. If two rows had the same nick,
// g_enum_get_value_by_nick would return the earlier one and the later could not be reached that
// way.
const GEnumValue muvex_connector_error_values[] = { ROW (MUVEX_CONNECTOR_ERROR_UNKNOWN, "unknown"),
  ROW (MUVEX_CONNECTOR_ERROR_IN_PROGRESS, "in-progress"), ROW (MUVEX_CONNECTOR_ERROR_BAD_JID, "bad-jid"),
  ROW (MUVEX_CONNECTOR_ERROR_NON_XMPP_V1_SERVER, "non-xmpp-v1-server"),
  ROW (MUVEX_CONNECTOR_ERROR_BAD_FEATURES, "bad-features"),
  ROW (MUVEX_CONNECTOR_ERROR_TLS_UNAVAILABLE, "tls-unavailable"),
  ROW (MUVEX_CONNECTOR_ERROR_TLS_REFUSED, "tls-refused"),
  ROW (MUVEX_CONNECTOR_ERROR_TLS_SESSION_FAILED, "tls-session-failed"),
  ROW (MUVEX_CONNECTOR_ERROR_BIND_UNAVAILABLE, "bind-unavailable"),
  ROW (MUVEX_CONNECTOR_ERROR_BIND_FAILED, "bind-failed"),
  ROW (MUVEX_CONNECTOR_ERROR_BIND_INVALID, "bind-invalid"),
  ROW (MUVEX_CONNECTOR_ERROR_BIND_DENIED, "bind-denied"),
  ROW (MUVEX_CONNECTOR_ERROR_BIND_CONFLICT, "bind-conflict"),
  ROW (MUVEX_CONNECTOR_ERROR_BIND_REJECTED, "bind-rejected"),
  ROW (MUVEX_CONNECTOR_ERROR_SESSION_FAILED, "session-failed"),
  ROW (MUVEX_CONNECTOR_ERROR_SESSION_DENIED, "session-denied"),
  ROW (MUVEX_CONNECTOR_ERROR_SESSION_CONFLICT, "session-conflict"),
  ROW (MUVEX_CONNECTOR_ERROR_SESSION_REJECTED, "session-rejected"),
  ROW (MUVEX_CONNECTOR_ERROR_INSECURE, "insecure"),
  ROW (MUVEX_CONNECTOR_ERROR_REGISTRATION_FAILED, "registration-failed"),
  ROW (MUVEX_CONNECTOR_ERROR_REGISTRATION_UNAVAILABLE, "registration-unavailable"),
  ROW (MUVEX_CONNECTOR_ERROR_REGISTRATION_UNSUPPORTED, "registration-unsupported"),
  ROW (MUVEX_CONNECTOR_ERROR_REGISTRATION_EMPTY, "registration-empty"),
  ROW (MUVEX_CONNECTOR_ERROR_REGISTRATION_CONFLICT, "registration-conflict"),
  ROW (MUVEX_CONNECTOR_ERROR_REGISTRATION_REJECTED, "registration-rejected"),
  ROW (MUVEX_CONNECTOR_ERROR_UNREGISTER_FAILED, "unregister-failed"),
  ROW (MUVEX_CONNECTOR_ERROR_UNREGISTER_DENIED, "unregister-denied"), END_ROW };

// The ten nicks equal the type attribute values that XMPP data forms use for fields, so respelling
// one would part it from the protocol's own word.
const GEnumValue muvex_data_form_field_type_values[] = { ROW (MUVEX_DATA_FORM_FIELD_TYPE_BOOLEAN, "boolean"),
  ROW (MUVEX_DATA_FORM_FIELD_TYPE_FIXED, "fixed"), ROW (MUVEX_DATA_FORM_FIELD_TYPE_HIDDEN, "hidden"),
  ROW (MUVEX_DATA_FORM_FIELD_TYPE_JID_MULTI, "jid-multi"),
  ROW (MUVEX_DATA_FORM_FIELD_TYPE_JID_SINGLE, "jid-single"),
  ROW (MUVEX_DATA_FORM_FIELD_TYPE_LIST_MULTI, "list-multi"),
  ROW (MUVEX_DATA_FORM_FIELD_TYPE_LIST_SINGLE, "list-single"),
  ROW (MUVEX_DATA_FORM_FIELD_TYPE_TEXT_MULTI, "text-multi"),
  ROW (MUVEX_DATA_FORM_FIELD_TYPE_TEXT_PRIVATE, "text-private"),
  ROW (MUVEX_DATA_FORM_FIELD_TYPE_TEXT_SINGLE, "text-single"), END_ROW };

// Errors about a form as a whole; the kinds of field are in the table above and have their own
// type.
const GEnumValue muvex_data_form_error_values[] = { ROW (MUVEX_DATA_FORM_ERROR_NOT_FORM, "not-form"),
  ROW (MUVEX_DATA_FORM_ERROR_WRONG_TYPE, "wrong-type"), END_ROW };

// The constants here lack the word SOURCE that the type name has, so the names GLib reports begin
// with MUVEX_STUN_SERVER_. The line break inside the first ROW counts as plain white space to the
// preprocessor and does not alter the row.
const GEnumValue muvex_stun_server_source_values[] = { ROW (MUVEX_STUN_SERVER_USER_SPECIFIED,
                                                           "user-specified"),
  ROW (MUVEX_STUN_SERVER_DISCOVERED, "discovered"), ROW (MUVEX_STUN_SERVER_FALLBACK, "fallback"), END_ROW };

// Not only failures: "success" and "cancel" are reasons for ending a session too. Apart from
// "unknown", the nicks are the names of Jingle's reason elements; "unknown" is no such element, so
// it has no counterpart in the protocol.
const GEnumValue muvex_jingle_reason_values[] = { ROW (MUVEX_JINGLE_REASON_UNKNOWN, "unknown"),
  ROW (MUVEX_JINGLE_REASON_ALTERNATIVE_SESSION, "alternative-session"),
  ROW (MUVEX_JINGLE_REASON_BUSY, "busy"), ROW (MUVEX_JINGLE_REASON_CANCEL, "cancel"),
  ROW (MUVEX_JINGLE_REASON_CONNECTIVITY_ERROR, "connectivity-error"),
  ROW (MUVEX_JINGLE_REASON_DECLINE, "decline"), ROW (MUVEX_JINGLE_REASON_EXPIRED, "expired"),
  ROW (MUVEX_JINGLE_REASON_FAILED_APPLICATION, "failed-application"),
  ROW (MUVEX_JINGLE_REASON_FAILED_TRANSPORT, "failed-transport"),
  ROW (MUVEX_JINGLE_REASON_GENERAL_ERROR, "general-error"), ROW (MUVEX_JINGLE_REASON_GONE, "gone"),
  ROW (MUVEX_JINGLE_REASON_INCOMPATIBLE_PARAMETERS, "incompatible-parameters"),
  ROW (MUVEX_JINGLE_REASON_MEDIA_ERROR, "media-error"),
  ROW (MUVEX_JINGLE_REASON_SECURITY_ERROR, "security-error"), ROW (MUVEX_JINGLE_REASON_SUCCESS, "success"),
  ROW (MUVEX_JINGLE_REASON_TIMEOUT, "timeout"),
  ROW (MUVEX_JINGLE_REASON_UNSUPPORTED_APPLICATIONS, "unsupported-applications"),
  ROW (MUVEX_JINGLE_REASON_UNSUPPORTED_TRANSPORTS, "unsupported-transports"), END_ROW };

// A flags table, since one room presence can carry several status codes: joining a room that is
// thereby created reports both own-presence and new-room. Row order matters more here than in the
// enum tables. For a combined value, g_flags_get_first_value returns the first row whose bits are
// all set, so with those two set it gives "own-presence", which is listed before "new-room".
const GFlagsValue muvex_muc_status_code_values[] = { ROW (MUVEX_MUC_CODE_UNKNOWN, "unknown"),
  ROW (MUVEX_MUC_CODE_ONYMOUS, "onymous"), ROW (MUVEX_MUC_CODE_AF_CHANGE_OOB, "af-change-oob"),
  ROW (MUVEX_MUC_CODE_CFG_SHOW_UNAVAILABLE, "cfg-show-unavailable"),
  ROW (MUVEX_MUC_CODE_CFG_HIDE_UNAVAILABLE, "cfg-hide-unavailable"),
  ROW (MUVEX_MUC_CODE_CFG_NONPRIVACY, "cfg-nonprivacy"), ROW (MUVEX_MUC_CODE_OWN_PRESENCE, "own-presence"),
  ROW (MUVEX_MUC_CODE_CFG_LOGGING_ENABLED, "cfg-logging-enabled"),
  ROW (MUVEX_MUC_CODE_CFG_LOGGING_DISABLED, "cfg-logging-disabled"),
  ROW (MUVEX_MUC_CODE_CFG_ONYMOUS, "cfg-onymous"), ROW (MUVEX_MUC_CODE_CFG_SEMIONYMOUS, "cfg-semionymous"),
  ROW (MUVEX_MUC_CODE_CFG_ANONYMOUS, "cfg-anonymous"), ROW (MUVEX_MUC_CODE_NEW_ROOM, "new-room"),
  ROW (MUVEX_MUC_CODE_NICK_CHANGE_FORCED, "nick-change-forced"), ROW (MUVEX_MUC_CODE_BANNED, "banned"),
  ROW (MUVEX_MUC_CODE_NICK_CHANGE_USER, "nick-change-user"), ROW (MUVEX_MUC_CODE_KICKED, "kicked"),
  ROW (MUVEX_MUC_CODE_KICKED_AFFILIATION, "kicked-affiliation"),
  ROW (MUVEX_MUC_CODE_KICKED_ROOM_PRIVATISED, "kicked-room-privatised"),
  ROW (MUVEX_MUC_CODE_KICKED_SHUTDOWN, "kicked-shutdown"), END_ROW };

// An enum and not flags, as an occupant has one role in a room at a time. The role is separate
// from the affiliation described by the next table.
const GEnumValue muvex_muc_role_values[] = { ROW (MUVEX_MUC_ROLE_NONE, "none"),
  ROW (MUVEX_MUC_ROLE_VISITOR, "visitor"), ROW (MUVEX_MUC_ROLE_PARTICIPANT, "participant"),
  ROW (MUVEX_MUC_ROLE_MODERATOR, "moderator"), END_ROW };

// The nick "none" occurs here and in the role table, with a different constant in each. Keep the
// two types apart when turning text into a value.
const GEnumValue muvex_muc_affiliation_values[] = { ROW (MUVEX_MUC_AFFILIATION_OUTCAST, "outcast"),
  ROW (MUVEX_MUC_AFFILIATION_NONE, "none"), ROW (MUVEX_MUC_AFFILIATION_MEMBER, "member"),
  ROW (MUVEX_MUC_AFFILIATION_ADMIN, "admin"), ROW (MUVEX_MUC_AFFILIATION_OWNER, "owner"), END_ROW };

// Flags, because a room has several of these properties at once. Some rows are opposites, such as
// moderated and unmoderated, or persistent and temporary. They are separate rows and nothing in
// the registration stops a value from having both, so a clear "moderated" bit is not the same
// statement as a set "unmoderated" bit. Nicks such as "passwordprotected" are written without
// hyphens, as in the feature names that rooms advertise.
const GFlagsValue muvex_muc_feature_values[]
    = { ROW (MUVEX_MUC_MODERN, "modern"), ROW (MUVEX_MUC_FORM_REGISTER, "form-register"),
        ROW (MUVEX_MUC_FORM_ROOMCONFIG, "form-roomconfig"), ROW (MUVEX_MUC_FORM_ROOMINFO, "form-roominfo"),
        ROW (MUVEX_MUC_HIDDEN, "hidden"), ROW (MUVEX_MUC_MEMBERSONLY, "membersonly"),
        ROW (MUVEX_MUC_MODERATED, "moderated"), ROW (MUVEX_MUC_NONANONYMOUS, "nonanonymous"),
        ROW (MUVEX_MUC_OPEN, "open"), ROW (MUVEX_MUC_PASSWORDPROTECTED, "passwordprotected"),
        ROW (MUVEX_MUC_PERSISTENT, "persistent"), ROW (MUVEX_MUC_PUBLIC, "public"),
        ROW (MUVEX_MUC_ROOMS, "rooms"), ROW (MUVEX_MUC_SEMIANONYMOUS, "semianonymous"),
        ROW (MUVEX_MUC_TEMPORARY, "temporary"), ROW (MUVEX_MUC_UNMODERATED, "unmoderated"),
        ROW (MUVEX_MUC_UNSECURED, "unsecured"), ROW (MUVEX_MUC_OBSOLETE, "obsolete"), END_ROW };

// The kind of a room message. Its "none" row gives the absence of a kind a printable name too,
// instead of a failed lookup.
const GEnumValue muvex_muc_msg_type_values[]
    = { ROW (MUVEX_MUC_MSG_NONE, "none"), ROW (MUVEX_MUC_MSG_NORMAL, "normal"),
        ROW (MUVEX_MUC_MSG_ACTION, "action"), ROW (MUVEX_MUC_MSG_NOTICE, "notice"), END_ROW };

// Typing and attention states, held apart from the message kind, so one message can be described
// by a value from each table.
const GEnumValue muvex_muc_msg_state_values[] = { ROW (MUVEX_MUC_MSG_STATE_NONE, "none"),
  ROW (MUVEX_MUC_MSG_STATE_ACTIVE, "active"), ROW (MUVEX_MUC_MSG_STATE_COMPOSING, "composing"),
  ROW (MUVEX_MUC_MSG_STATE_INACTIVE, "inactive"), ROW (MUVEX_MUC_MSG_STATE_PAUSED, "paused"), END_ROW };

// These constants begin with plain MUVEX_MUC_, just like the room features: MUVEX_MUC_JOINED is a
// state, MUVEX_MUC_OPEN a feature. Take care when adding rows, because a constant from the wrong
// enumeration would convert to an integer and compile without complaint.
const GEnumValue muvex_muc_state_values[] = { ROW (MUVEX_MUC_CREATED, "created"),
  ROW (MUVEX_MUC_INITIATED, "initiated"), ROW (MUVEX_MUC_AUTH, "auth"), ROW (MUVEX_MUC_JOINED, "joined"),
  ROW (MUVEX_MUC_ENDED, "ended"), END_ROW };

// The nicks are the affiliation values of XMPP publish-subscribe. "publisher" and "publish-only"
// are different affiliations and need the full string to be told apart.
const GEnumValue muvex_pubsub_affiliation_state_values[]
    = { ROW (MUVEX_PUBSUB_AFFILIATION_OWNER, "owner"), ROW (MUVEX_PUBSUB_AFFILIATION_PUBLISHER, "publisher"),
        ROW (MUVEX_PUBSUB_AFFILIATION_PUBLISH_ONLY, "publish-only"),
        ROW (MUVEX_PUBSUB_AFFILIATION_MEMBER, "member"), ROW (MUVEX_PUBSUB_AFFILIATION_NONE, "none"),
        ROW (MUVEX_PUBSUB_AFFILIATION_OUTCAST, "outcast"), END_ROW };

// The nick is "reply", shorter than the ending of its constant, so a search for "wrong-reply"
// finds nothing. One row plus the end row is enough for a valid table.
const GEnumValue muvex_pubsub_service_error_values[]
    = { ROW (MUVEX_PUBSUB_SERVICE_ERROR_WRONG_REPLY, "reply"), END_ROW };

// Describes a subscription to a node, not the rights of an entity there, which the affiliation
// table covers. Both have a "none" row, under different types.
const GEnumValue muvex_pubsub_subscription_state_values[]
    = { ROW (MUVEX_PUBSUB_SUBSCRIPTION_NONE, "none"), ROW (MUVEX_PUBSUB_SUBSCRIPTION_PENDING, "pending"),
        ROW (MUVEX_PUBSUB_SUBSCRIPTION_SUBSCRIBED, "subscribed"),
        ROW (MUVEX_PUBSUB_SUBSCRIPTION_UNCONFIGURED, "unconfigured"), END_ROW };

// Listed from the strictest level to the most lenient. GLib does not use this order; comparisons
// in code depend on the numbers of the constants.
const GEnumValue muvex_tls_verification_level_values[] = { ROW (MUVEX_TLS_VERIFY_STRICT, "strict"),
  ROW (MUVEX_TLS_VERIFY_NORMAL, "normal"), ROW (MUVEX_TLS_VERIFY_LENIENT, "lenient"), END_ROW };

// Holds the good outcome "ok" along with the problems, so the type describes the result of a check
// and having a value of it does not in itself mean failure. The end row stands on its own line but
// works as in the other tables.
const GEnumValue muvex_tls_cert_status_values[] = { ROW (MUVEX_TLS_CERT_OK, "ok"),
  ROW (MUVEX_TLS_CERT_INVALID, "invalid"), ROW (MUVEX_TLS_CERT_NAME_MISMATCH, "name-mismatch"),
  ROW (MUVEX_TLS_CERT_REVOKED, "revoked"), ROW (MUVEX_TLS_CERT_SIGNER_UNKNOWN, "signer-unknown"),
  ROW (MUVEX_TLS_CERT_SIGNER_UNAUTHORISED, "signer-unauthorised"), ROW (MUVEX_TLS_CERT_INSECURE, "insecure"),
  ROW (MUVEX_TLS_CERT_NOT_ACTIVE, "not-active"), ROW (MUVEX_TLS_CERT_EXPIRED, "expired"),
  ROW (MUVEX_TLS_CERT_NO_CERTIFICATE, "no-certificate"), ROW (MUVEX_TLS_CERT_MAYBE_DOS, "maybe-dos"),
  ROW (MUVEX_TLS_CERT_INTERNAL_ERROR, "internal-error"), ROW (MUVEX_TLS_CERT_UNKNOWN_ERROR, "unknown-error"),
  END_ROW };

// The "none" row lets the lack of a certificate type be expressed as a value of this type.
const GEnumValue muvex_tls_cert_type_values[] = { ROW (MUVEX_TLS_CERT_TYPE_NONE, "none"),
  ROW (MUVEX_TLS_CERT_TYPE_X509, "x509"), ROW (MUVEX_TLS_CERT_TYPE_OPENPGP, "openpgp"), END_ROW };
} // namespace

extern "C" {

// C linkage keeps the function names unmangled, so C code can link to them. Each line expands to a
// whole function and so takes no semicolon. The quoted type name is a key for the entire process,
// used by g_type_from_name, so it must be unique and renaming it breaks such lookups. To add an
// enumeration, write its table above and a line here with the macro that fits the table's element
// type, and declare the function for callers.
DEFINE_ENUM_TYPE (muvex_xmpp_error_type_get_type, "MuvexXmppErrorType", xmpp_error_type_values)
DEFINE_ENUM_TYPE (muvex_xmpp_error_get_type, "MuvexXmppError", xmpp_error_values)
DEFINE_ENUM_TYPE (muvex_jingle_error_get_type, "MuvexJingleError", jingle_error_values)
DEFINE_ENUM_TYPE (muvex_si_error_get_type, "MuvexSIError", si_error_values)
DEFINE_ENUM_TYPE (muvex_xmpp_stream_error_get_type, "MuvexXmppStreamError", xmpp_stream_error_values)
DEFINE_ENUM_TYPE (muvex_xmpp_reader_state_get_type, "MuvexXmppReaderState", xmpp_reader_state_values)
DEFINE_ENUM_TYPE (muvex_xmpp_reader_error_get_type, "MuvexXmppReaderError", xmpp_reader_error_values)

DEFINE_ENUM_TYPE (muvex_auth_error_get_type, "MuvexAuthError", muvex_auth_error_values)
DEFINE_ENUM_TYPE (muvex_connector_error_get_type, "MuvexConnectorError", muvex_connector_error_values)
DEFINE_ENUM_TYPE (
    muvex_data_form_field_type_get_type, "MuvexDataFormFieldType", muvex_data_form_field_type_values)
DEFINE_ENUM_TYPE (muvex_data_form_error_get_type, "MuvexDataFormError", muvex_data_form_error_values)
DEFINE_ENUM_TYPE (muvex_stun_server_source_get_type, "MuvexStunServerSource", muvex_stun_server_source_values)
DEFINE_ENUM_TYPE (muvex_jingle_reason_get_type, "MuvexJingleReason", muvex_jingle_reason_values)
DEFINE_FLAGS_TYPE (muvex_muc_status_code_get_type, "MuvexMucStatusCode", muvex_muc_status_code_values)
DEFINE_ENUM_TYPE (muvex_muc_role_get_type, "MuvexMucRole", muvex_muc_role_values)
DEFINE_ENUM_TYPE (muvex_muc_affiliation_get_type, "MuvexMucAffiliation", muvex_muc_affiliation_values)
DEFINE_FLAGS_TYPE (muvex_muc_feature_get_type, "MuvexMucFeature", muvex_muc_feature_values)
DEFINE_ENUM_TYPE (muvex_muc_msg_type_get_type, "MuvexMucMsgType", muvex_muc_msg_type_values)
DEFINE_ENUM_TYPE (muvex_muc_msg_state_get_type, "MuvexMucMsgState", muvex_muc_msg_state_values)
DEFINE_ENUM_TYPE (muvex_muc_state_get_type, "MuvexMucState", muvex_muc_state_values)
DEFINE_ENUM_TYPE (muvex_pubsub_affiliation_state_get_type, "MuvexPubsubAffiliationState",
    muvex_pubsub_affiliation_state_values)
DEFINE_ENUM_TYPE (
    muvex_pubsub_service_error_get_type, "MuvexPubsubServiceError", muvex_pubsub_service_error_values)
DEFINE_ENUM_TYPE (muvex_pubsub_subscription_state_get_type, "MuvexPubsubSubscriptionState",
    muvex_pubsub_subscription_state_values)
DEFINE_ENUM_TYPE (
    muvex_tls_verification_level_get_type, "MuvexTLSVerificationLevel", muvex_tls_verification_level_values)
DEFINE_ENUM_TYPE (muvex_tls_cert_status_get_type, "MuvexTLSCertStatus", muvex_tls_cert_status_values)
DEFINE_ENUM_TYPE (muvex_tls_cert_type_get_type, "MuvexTLSCertType", muvex_tls_cert_type_values)

} // extern "C"
