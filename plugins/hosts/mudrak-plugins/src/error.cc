/* Errors of the XMPP library and of GIO as telepathy errors.  */
#include <mudrak-plugins/error.h>

#include <gio/gio.h>
#include <muvex/muvex-auth-handler.h>
#include <muvex/muvex-enums.h>
#include <muvex/muvex-enumtypes.h>
#include <muvex/muvex-tls-connector.h>
#include <muvex/muvex-tls-session.h>
#include <muvex/muvex-xmpp-connection.h>
#include <muvex/muvex-xmpp-error.h>

namespace {

// Translates errors of the XMPP library and of GIO into a telepathy error plus the reason to give
// for a lost connection. mudrak_set_tp_conn_error_from_muvex picks a mapping function by the
// error's domain, and that function turns the code into a Mapping. The error half goes through
// set_named_error, which puts the name and number of the original code into the message, so the
// detail lost in the mapping can still be read. The reason half goes back to the caller if asked
// for.
struct Mapping {
  TpError error;
  TpConnectionStatusReason reason;
};

// Groups the stanza errors by what they mean to a client, and many codes share one answer. A new
// code needs a case only when the default does not suit it.
Mapping
map_stanza_error (gint code)
{
  switch (code)
    {
    case MUVEX_XMPP_ERROR_REDIRECT:
    case MUVEX_XMPP_ERROR_GONE:
    case MUVEX_XMPP_ERROR_ITEM_NOT_FOUND:
    case MUVEX_XMPP_ERROR_REMOTE_SERVER_NOT_FOUND:
      return { TP_ERROR_DOES_NOT_EXIST, TP_CONNECTION_STATUS_REASON_NONE_SPECIFIED };
    case MUVEX_XMPP_ERROR_BAD_REQUEST:
    case MUVEX_XMPP_ERROR_UNEXPECTED_REQUEST:
      return { TP_ERROR_CONFUSED, TP_CONNECTION_STATUS_REASON_NETWORK_ERROR };
    case MUVEX_XMPP_ERROR_JID_MALFORMED:
      return { TP_ERROR_INVALID_HANDLE, TP_CONNECTION_STATUS_REASON_NETWORK_ERROR };
    case MUVEX_XMPP_ERROR_NOT_AUTHORIZED:
    case MUVEX_XMPP_ERROR_PAYMENT_REQUIRED:
    case MUVEX_XMPP_ERROR_FORBIDDEN:
    case MUVEX_XMPP_ERROR_NOT_ALLOWED:
    case MUVEX_XMPP_ERROR_NOT_ACCEPTABLE:
    case MUVEX_XMPP_ERROR_REGISTRATION_REQUIRED:
    case MUVEX_XMPP_ERROR_SUBSCRIPTION_REQUIRED:
      return { TP_ERROR_PERMISSION_DENIED, TP_CONNECTION_STATUS_REASON_AUTHENTICATION_FAILED };
    case MUVEX_XMPP_ERROR_RECIPIENT_UNAVAILABLE:
      return { TP_ERROR_OFFLINE, TP_CONNECTION_STATUS_REASON_NONE_SPECIFIED };
    case MUVEX_XMPP_ERROR_REMOTE_SERVER_TIMEOUT:
      return { TP_ERROR_NETWORK_ERROR, TP_CONNECTION_STATUS_REASON_NETWORK_ERROR };
    // A conflict in a stanza concerns whatever was asked for, so the error is general and only the
    // reason says that a name is taken. The conflicts in the other mappings concern the session or
    // the account and have errors of their own.
    case MUVEX_XMPP_ERROR_CONFLICT:
      return { TP_ERROR_NOT_AVAILABLE, TP_CONNECTION_STATUS_REASON_NAME_IN_USE };
    case MUVEX_XMPP_ERROR_INTERNAL_SERVER_ERROR:
      return { TP_ERROR_SERVICE_CONFUSED, TP_CONNECTION_STATUS_REASON_NONE_SPECIFIED };
    case MUVEX_XMPP_ERROR_RESOURCE_CONSTRAINT:
      return { TP_ERROR_SERVICE_BUSY, TP_CONNECTION_STATUS_REASON_NONE_SPECIFIED };
    // Reached by library codes not listed above and by numbers outside the enumeration alike.
    default:
      return { TP_ERROR_NOT_AVAILABLE, TP_CONNECTION_STATUS_REASON_NONE_SPECIFIED };
    }
}

// Separates failures of the transport or the server during login from refused logins, so that a
// dropped network is not presented as wrong credentials.
Mapping
map_auth_error (gint code)
{
  switch (code)
    {
    case MUVEX_AUTH_ERROR_NOT_SUPPORTED:
    case MUVEX_AUTH_ERROR_NO_SUPPORTED_MECHANISMS:
      return { TP_ERROR_NOT_IMPLEMENTED, TP_CONNECTION_STATUS_REASON_AUTHENTICATION_FAILED };
    case MUVEX_AUTH_ERROR_NETWORK:
    case MUVEX_AUTH_ERROR_STREAM:
      return { TP_ERROR_NETWORK_ERROR, TP_CONNECTION_STATUS_REASON_NETWORK_ERROR };
    case MUVEX_AUTH_ERROR_INVALID_REPLY:
      return { TP_ERROR_SERVICE_CONFUSED, TP_CONNECTION_STATUS_REASON_NONE_SPECIFIED };
    case MUVEX_AUTH_ERROR_CONNRESET:
      return { TP_ERROR_CONNECTION_LOST, TP_CONNECTION_STATUS_REASON_NETWORK_ERROR };
    case MUVEX_AUTH_ERROR_RESOURCE_CONFLICT:
      return { TP_ERROR_ALREADY_CONNECTED, TP_CONNECTION_STATUS_REASON_NAME_IN_USE };
    // Whatever has no case of its own counts as a refused login.
    default:
      return { TP_ERROR_AUTHENTICATION_FAILED, TP_CONNECTION_STATUS_REASON_AUTHENTICATION_FAILED };
    }
}

// Covers setting up the connection, including registering an account. Here the default is a
// network error, so a code that is really about the account has to be listed.
Mapping
map_connector_error (gint code)
{
  switch (code)
    {
    case MUVEX_CONNECTOR_ERROR_BIND_CONFLICT:
      return { TP_ERROR_ALREADY_CONNECTED, TP_CONNECTION_STATUS_REASON_NAME_IN_USE };
    case MUVEX_CONNECTOR_ERROR_SESSION_DENIED:
      return { TP_ERROR_AUTHENTICATION_FAILED, TP_CONNECTION_STATUS_REASON_AUTHENTICATION_FAILED };
    // The reason is an authentication failure although the error is merely "not available":
    // without registration there is no account to log in with.
    case MUVEX_CONNECTOR_ERROR_REGISTRATION_UNSUPPORTED:
      return { TP_ERROR_NOT_AVAILABLE, TP_CONNECTION_STATUS_REASON_AUTHENTICATION_FAILED };
    case MUVEX_CONNECTOR_ERROR_REGISTRATION_CONFLICT:
      return { TP_ERROR_REGISTRATION_EXISTS, TP_CONNECTION_STATUS_REASON_NAME_IN_USE };
    case MUVEX_CONNECTOR_ERROR_REGISTRATION_REJECTED:
      return { TP_ERROR_PERMISSION_DENIED, TP_CONNECTION_STATUS_REASON_AUTHENTICATION_FAILED };
    default:
      return { TP_ERROR_NETWORK_ERROR, TP_CONNECTION_STATUS_REASON_NETWORK_ERROR };
    }
}

// The one mapping that depends on the phase of the connection, and it does so for the conflict
// code alone.
Mapping
map_stream_error (gint code, gboolean connecting)
{
  switch (code)
    {
    case MUVEX_XMPP_STREAM_ERROR_CONFLICT:
      /* While connecting, another session holds the resource; afterwards,
       * a new session took it over.  */
      return { connecting ? TP_ERROR_ALREADY_CONNECTED : TP_ERROR_CONNECTION_REPLACED,
        TP_CONNECTION_STATUS_REASON_NAME_IN_USE };
    // The server does not serve the domain of the account, so this is treated as a problem with
    // the account and not with the network.
    case MUVEX_XMPP_STREAM_ERROR_HOST_UNKNOWN:
      return { TP_ERROR_AUTHENTICATION_FAILED, TP_CONNECTION_STATUS_REASON_AUTHENTICATION_FAILED };
    default:
      return { TP_ERROR_NETWORK_ERROR, TP_CONNECTION_STATUS_REASON_NETWORK_ERROR };
    }
}

// The first four codes have an exact counterpart in telepathy for both error and reason.
Mapping
map_cert_error (gint code)
{
  switch (code)
    {
    case MUVEX_TLS_CERT_NAME_MISMATCH:
      return { TP_ERROR_CERT_HOSTNAME_MISMATCH, TP_CONNECTION_STATUS_REASON_CERT_HOSTNAME_MISMATCH };
    case MUVEX_TLS_CERT_NOT_ACTIVE:
      return { TP_ERROR_CERT_NOT_ACTIVATED, TP_CONNECTION_STATUS_REASON_CERT_NOT_ACTIVATED };
    case MUVEX_TLS_CERT_EXPIRED:
      return { TP_ERROR_CERT_EXPIRED, TP_CONNECTION_STATUS_REASON_CERT_EXPIRED };
    case MUVEX_TLS_CERT_NO_CERTIFICATE:
      return { TP_ERROR_CERT_NOT_PROVIDED, TP_CONNECTION_STATUS_REASON_CERT_NOT_PROVIDED };
    // Telepathy gets one answer for these five; which of them it was can be seen from the value
    // name in the message.
    case MUVEX_TLS_CERT_REVOKED:
    case MUVEX_TLS_CERT_SIGNER_UNKNOWN:
    case MUVEX_TLS_CERT_SIGNER_UNAUTHORISED:
    case MUVEX_TLS_CERT_INSECURE:
    case MUVEX_TLS_CERT_MAYBE_DOS:
      return { TP_ERROR_CERT_UNTRUSTED, TP_CONNECTION_STATUS_REASON_CERT_UNTRUSTED };
    default:
      return { TP_ERROR_ENCRYPTION_ERROR, TP_CONNECTION_STATUS_REASON_CERT_OTHER_ERROR };
    }
}

/* "NAME (#code): message", NAME being the code's value name in @enum_type,
 * or @unknown when the enumeration has no such value.  */
void
set_named_error (GError **error, TpError code, GType enum_type, const char *unknown, const GError *source)
{
  // The reference makes sure that the enumeration's class is loaded. The value found below belongs
  // to the class, so the reference is dropped only after the message has been made.
  GEnumClass *klass = static_cast<GEnumClass *> (g_type_class_ref (enum_type));
  GEnumValue *value = g_enum_get_value (klass, source->code);
  // A GIO error with code 1 and message "No file" gives "G_IO_ERROR_NOT_FOUND (#1): No file". If
  // the caller passed a null error, g_set_error does nothing.
  g_set_error (error, TP_ERROR, code, "%s (#%d): %s", value != nullptr ? value->value_name : unknown,
      source->code, source->message);
  g_type_class_unref (klass);
}

} // namespace

extern "C" {

// The source is read and stays the caller's. Both outputs may be null, and the reason is delivered
// even if no error is wanted. Pass connecting as true until the connection is up, as it decides
// how a stream conflict is reported.
void
mudrak_set_tp_conn_error_from_muvex (
    const GError *source, gboolean connecting, TpConnectionStatusReason *reason, GError **error)
{
  g_return_if_fail (source != nullptr);

  // Stays as it is for the domains that have no mapping function: connection errors and unknown
  // domains.
  TpConnectionStatusReason r = TP_CONNECTION_STATUS_REASON_NONE_SPECIFIED;
  Mapping m;

  // Error domains are quarks handed out at run time, so they cannot be case labels and are
  // compared one after another.
  if (source->domain == MUVEX_XMPP_ERROR)
    {
      m = map_stanza_error (source->code);
      set_named_error (error, m.error, MUVEX_TYPE_XMPP_ERROR, "unknown MuvexXmppError code", source);
      r = m.reason;
    }
  else if (source->domain == G_IO_ERROR)
    {
      // All GIO errors are taken as network trouble, whatever their code; the code survives only
      // in the message.
      set_named_error (error, TP_ERROR_NETWORK_ERROR, G_TYPE_IO_ERROR_ENUM, "unknown GIOError code", source);
      r = TP_CONNECTION_STATUS_REASON_NETWORK_ERROR;
    }
  else if (source->domain == MUVEX_AUTH_ERROR)
    {
      m = map_auth_error (source->code);
      set_named_error (error, m.error, MUVEX_TYPE_AUTH_ERROR, "unknown MuvexAuthError code", source);
      r = m.reason;
    }
  else if (source->domain == MUVEX_CONNECTOR_ERROR)
    {
      m = map_connector_error (source->code);
      set_named_error (
          error, m.error, MUVEX_TYPE_CONNECTOR_ERROR, "unknown MuvexConnectorError code", source);
      r = m.reason;
    }
  else if (source->domain == MUVEX_XMPP_STREAM_ERROR)
    {
      m = map_stream_error (source->code, connecting);
      set_named_error (
          error, m.error, MUVEX_TYPE_XMPP_STREAM_ERROR, "unknown MuvexXmppStreamError code", source);
      r = m.reason;
    }
  else if (source->domain == MUVEX_TLS_CERT_ERROR)
    {
      m = map_cert_error (source->code);
      set_named_error (error, m.error, MUVEX_TYPE_TLS_CERT_STATUS, "unknown MuvexTLSCertStatus code", source);
      r = m.reason;
    }
  else if (source->domain == MUVEX_XMPP_CONNECTION_ERROR)
    {
      /* The first two codes say the stream went away under us.  */
      g_set_error_literal (error, TP_ERROR,
          (source->code == 0 || source->code == 1) ? TP_ERROR_CANCELLED : TP_ERROR_DISCONNECTED,
          source->message);
    }
  else
    {
      // For a domain not known here there is no enumeration to look the code up in, so the name of
      // the domain takes the place of the value name.
      g_set_error (error, TP_ERROR, TP_ERROR_NOT_AVAILABLE, "%s (#%d): %s",
          g_quark_to_string (source->domain), source->code, source->message);
    }

  if (reason != nullptr)
    *reason = r;
}

// For errors outside the connecting phase, where no reason is needed. Since connecting is false, a
// stream conflict comes out as TP_ERROR_CONNECTION_REPLACED.
void
mudrak_set_tp_error_from_muvex (const GError *source, GError **error)
{
  mudrak_set_tp_conn_error_from_muvex (source, FALSE, nullptr, error);
}

} // extern "C"
