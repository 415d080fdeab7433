// Registration of the library's enumerations as GTypes.
#include "muvex/muvex-enumtypes.h"
#include "muvex/muvex-xmpp-error.h"
#include "muvex/muvex-xmpp-reader.h"

// Describes the XMPP error and reader enumerations to GLib, so that their values can be looked up
// by number, constant name or nick at run time. Each table of rows is passed to a macro that
// defines one function, which registers the table and returns its GType. The stored type id is
// private to each function, so none depends on another having been called.
#define ROW(value, nick) { value, #value, nick }
// The NULL name marks the end for GLib, which reads rows until it meets one; the 0 beside it has
// no meaning of its own.
#define END_ROW { 0, NULL, NULL }

// The static lies inside the generated function, so every use of the macro has its own id. It
// starts at 0, which GLib reserves for an invalid type, and 0 therefore means that no id has been
// stored yet. The table is not copied by GLib and has to outlive the type.
#define DEFINE_ENUM_TYPE(func, type_name, table) \
  GType func (void) \
  { \
    static GType type = 0; \
    if (type == 0) \
      type = g_enum_register_static (type_name, table); \
    return type; \
  }

namespace {

// For the "auth" row, ROW produces the number, the text "MUVEX_XMPP_ERROR_TYPE_AUTH" and the nick
// "auth". The text follows the constant when it is renamed; the nick does not.
const GEnumValue xmpp_error_type_values[] = {
  ROW (MUVEX_XMPP_ERROR_TYPE_CANCEL, "cancel"),
  ROW (MUVEX_XMPP_ERROR_TYPE_CONTINUE, "continue"),
  ROW (MUVEX_XMPP_ERROR_TYPE_MODIFY, "modify"),
  ROW (MUVEX_XMPP_ERROR_TYPE_AUTH, "auth"),
  ROW (MUVEX_XMPP_ERROR_TYPE_WAIT, "wait"),
  END_ROW
};

// Nicks copy the element names of XMPP stanza error conditions, hyphens included, and are matched
// exactly.
const GEnumValue xmpp_error_values[] = {
  ROW (MUVEX_XMPP_ERROR_UNDEFINED_CONDITION, "undefined-condition"),
  ROW (MUVEX_XMPP_ERROR_REDIRECT, "redirect"),
  ROW (MUVEX_XMPP_ERROR_GONE, "gone"),
  ROW (MUVEX_XMPP_ERROR_BAD_REQUEST, "bad-request"),
  ROW (MUVEX_XMPP_ERROR_UNEXPECTED_REQUEST, "unexpected-request"),
  ROW (MUVEX_XMPP_ERROR_JID_MALFORMED, "jid-malformed"),
  ROW (MUVEX_XMPP_ERROR_NOT_AUTHORIZED, "not-authorized"),
  ROW (MUVEX_XMPP_ERROR_PAYMENT_REQUIRED, "payment-required"),
  ROW (MUVEX_XMPP_ERROR_FORBIDDEN, "forbidden"),
  ROW (MUVEX_XMPP_ERROR_ITEM_NOT_FOUND, "item-not-found"),
  ROW (MUVEX_XMPP_ERROR_RECIPIENT_UNAVAILABLE, "recipient-unavailable"),
  ROW (MUVEX_XMPP_ERROR_REMOTE_SERVER_NOT_FOUND, "remote-server-not-found"),
  ROW (MUVEX_XMPP_ERROR_NOT_ALLOWED, "not-allowed"),
  ROW (MUVEX_XMPP_ERROR_NOT_ACCEPTABLE, "not-acceptable"),
  ROW (MUVEX_XMPP_ERROR_REGISTRATION_REQUIRED, "registration-required"),
  ROW (MUVEX_XMPP_ERROR_SUBSCRIPTION_REQUIRED, "subscription-required"),
  ROW (MUVEX_XMPP_ERROR_REMOTE_SERVER_TIMEOUT, "remote-server-timeout"),
  ROW (MUVEX_XMPP_ERROR_CONFLICT, "conflict"),
  ROW (MUVEX_XMPP_ERROR_INTERNAL_SERVER_ERROR, "internal-server-error"),
  ROW (MUVEX_XMPP_ERROR_RESOURCE_CONSTRAINT, "resource-constraint"),
  ROW (MUVEX_XMPP_ERROR_FEATURE_NOT_IMPLEMENTED, "feature-not-implemented"),
  ROW (MUVEX_XMPP_ERROR_SERVICE_UNAVAILABLE, "service-unavailable"),
  ROW (MUVEX_XMPP_ERROR_POLICY_VIOLATION, "policy-violation"),
  END_ROW
};

// Jingle's own conditions. As a separate type, their numbers may overlap those of the stanza
// errors without being confused.
const GEnumValue jingle_error_values[] = {
  ROW (MUVEX_JINGLE_ERROR_OUT_OF_ORDER, "out-of-order"),
  ROW (MUVEX_JINGLE_ERROR_TIE_BREAK, "tie-break"),
  ROW (MUVEX_JINGLE_ERROR_UNKNOWN_SESSION, "unknown-session"),
  ROW (MUVEX_JINGLE_ERROR_UNSUPPORTED_INFO, "unsupported-info"),
  END_ROW
};

// A number without a row here yields NULL from g_enum_get_value, so callers need to check the
// result.
const GEnumValue si_error_values[] = {
  ROW (MUVEX_SI_ERROR_NO_VALID_STREAMS, "no-valid-streams"),
  ROW (MUVEX_SI_ERROR_BAD_PROFILE, "bad-profile"),
  END_ROW
};

// Several nicks, "conflict" and "not-authorized" among them, also stand in xmpp_error_values.
// Choose the enum class first and search by nick second.
const GEnumValue xmpp_stream_error_values[] = {
  ROW (MUVEX_XMPP_STREAM_ERROR_BAD_FORMAT, "bad-format"),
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
  ROW (MUVEX_XMPP_STREAM_ERROR_REMOTE_CONNECTION_FAILED,
      "remote-connection-failed"),
  ROW (MUVEX_XMPP_STREAM_ERROR_RESOURCE_CONSTRAINT, "resource-constraint"),
  ROW (MUVEX_XMPP_STREAM_ERROR_RESTRICTED_XML, "restricted-xml"),
  ROW (MUVEX_XMPP_STREAM_ERROR_SEE_OTHER_HOST, "see-other-host"),
  ROW (MUVEX_XMPP_STREAM_ERROR_SYSTEM_SHUTDOWN, "system-shutdown"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNDEFINED_CONDITION, "undefined-condition"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNSUPPORTED_ENCODING, "unsupported-encoding"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNSUPPORTED_STANZA_TYPE,
      "unsupported-stanza-type"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNSUPPORTED_VERSION, "unsupported-version"),
  ROW (MUVEX_XMPP_STREAM_ERROR_XML_NOT_WELL_FORMED, "xml-not-well-formed"),
  ROW (MUVEX_XMPP_STREAM_ERROR_UNKNOWN, "unknown"),
  END_ROW
};

// "error" here is one of the reader's states; the codes for individual failures are in
// xmpp_reader_error_values.
const GEnumValue xmpp_reader_state_values[] = {
  ROW (MUVEX_XMPP_READER_STATE_INITIAL, "initial"),
  ROW (MUVEX_XMPP_READER_STATE_OPENED, "opened"),
  ROW (MUVEX_XMPP_READER_STATE_CLOSED, "closed"),
  ROW (MUVEX_XMPP_READER_STATE_ERROR, "error"),
  END_ROW
};

// A constant added to this enumeration needs its row before END_ROW, since rows after it are not
// read.
const GEnumValue xmpp_reader_error_values[] = {
  ROW (MUVEX_XMPP_READER_ERROR_INVALID_STREAM_START, "invalid-stream-start"),
  ROW (MUVEX_XMPP_READER_ERROR_PARSE_ERROR, "parse-error"),
  END_ROW
};

} // namespace

extern "C" {

// These functions have C linkage, so their names can be linked from C. The string is the name
// under which GLib knows the type throughout the process, independent of the function's name.
DEFINE_ENUM_TYPE (muvex_xmpp_error_type_get_type, "MuvexXmppErrorType",
    xmpp_error_type_values)
DEFINE_ENUM_TYPE (muvex_xmpp_error_get_type, "MuvexXmppError",
    xmpp_error_values)
DEFINE_ENUM_TYPE (muvex_jingle_error_get_type, "MuvexJingleError",
    jingle_error_values)
DEFINE_ENUM_TYPE (muvex_si_error_get_type, "MuvexSIError", si_error_values)
DEFINE_ENUM_TYPE (muvex_xmpp_stream_error_get_type, "MuvexXmppStreamError",
    xmpp_stream_error_values)
DEFINE_ENUM_TYPE (muvex_xmpp_reader_state_get_type, "MuvexXmppReaderState",
    xmpp_reader_state_values)
DEFINE_ENUM_TYPE (muvex_xmpp_reader_error_get_type, "MuvexXmppReaderError",
    xmpp_reader_error_values)

} // extern "C"
