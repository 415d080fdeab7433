// Mapping of the XMPP library's and GIO's errors to telepathy errors and
// connection-status reasons, one row per source code.
#include <mudrak-plugins/error.h>

#include <gio/gio.h>
#include <muvex/muvex-auth-handler.h>
#include <muvex/muvex-enums.h>
#include <muvex/muvex-tls-connector.h>
#include <muvex/muvex-tls-session.h>
#include <muvex/muvex-xmpp-connection.h>
#include <muvex/muvex-xmpp-error.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the error mapping functions with a table of source errors and compares the telepathy
// code, the connection-status reason and the message they produce. A row pairs a source domain and
// code with the expected results; the parameterised test wraps the code in a GError, maps it with
// and without a reason location, and checks both outcomes. Cases that don't fit a row stand alone
// at the end: a stream conflict, whose code depends on whether the connection is still being made,
// a domain the mapping doesn't know, and a null source.
struct Row {
  // A function rather than a quark, so that building the table at static initialisation only
  // stores addresses; the quark is looked up when a row is used.
  GQuark (*domain) ();
  // May lie outside the source enumeration: 30 in the stanza domain or 9999 in the GIO domain
  // checks the fallback result, whose message starts with "unknown".
  int code;
  int tp_error;
  int reason;
  const char *name; // start of the message; nullptr: the source message alone
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Row; without it a failing row would show as raw bytes.
void
PrintTo (const Row &row, std::ostream *os)
{
  *os << g_quark_to_string (row.domain ()) << " #" << row.code;
}

GQuark
stanza ()
{
  return muvex_xmpp_error_quark ();
}
GQuark
gio ()
{
  return g_io_error_quark ();
}
GQuark
auth ()
{
  return muvex_auth_error_quark ();
}
GQuark
connector ()
{
  return muvex_connector_error_quark ();
}
GQuark
stream ()
{
  return muvex_xmpp_stream_error_quark ();
}
GQuark
cert ()
{
  return muvex_tls_cert_error_quark ();
}
GQuark
conn ()
{
  return muvex_xmpp_connection_error_quark ();
}

// Telepathy error and reason numbers as the D-Bus API fixes them.
const Row rows[] = {
  { stanza, 0, 3, 0, "MUVEX_XMPP_ERROR_UNDEFINED_CONDITION" },
  { stanza, 1, 28, 0, "MUVEX_XMPP_ERROR_REDIRECT" },
  { stanza, 2, 28, 0, "MUVEX_XMPP_ERROR_GONE" },
  { stanza, 3, 45, 2, "MUVEX_XMPP_ERROR_BAD_REQUEST" },
  { stanza, 4, 45, 2, "MUVEX_XMPP_ERROR_UNEXPECTED_REQUEST" },
  { stanza, 5, 6, 2, "MUVEX_XMPP_ERROR_JID_MALFORMED" },
  { stanza, 6, 4, 3, "MUVEX_XMPP_ERROR_NOT_AUTHORIZED" },
  { stanza, 7, 4, 3, "MUVEX_XMPP_ERROR_PAYMENT_REQUIRED" },
  { stanza, 8, 4, 3, "MUVEX_XMPP_ERROR_FORBIDDEN" },
  { stanza, 9, 28, 0, "MUVEX_XMPP_ERROR_ITEM_NOT_FOUND" },
  { stanza, 10, 24, 0, "MUVEX_XMPP_ERROR_RECIPIENT_UNAVAILABLE" },
  { stanza, 11, 28, 0, "MUVEX_XMPP_ERROR_REMOTE_SERVER_NOT_FOUND" },
  { stanza, 12, 4, 3, "MUVEX_XMPP_ERROR_NOT_ALLOWED" },
  { stanza, 13, 4, 3, "MUVEX_XMPP_ERROR_NOT_ACCEPTABLE" },
  { stanza, 14, 4, 3, "MUVEX_XMPP_ERROR_REGISTRATION_REQUIRED" },
  { stanza, 15, 4, 3, "MUVEX_XMPP_ERROR_SUBSCRIPTION_REQUIRED" },
  { stanza, 16, 0, 2, "MUVEX_XMPP_ERROR_REMOTE_SERVER_TIMEOUT" },
  { stanza, 17, 3, 5, "MUVEX_XMPP_ERROR_CONFLICT" },
  { stanza, 18, 46, 0, "MUVEX_XMPP_ERROR_INTERNAL_SERVER_ERROR" },
  { stanza, 19, 36, 0, "MUVEX_XMPP_ERROR_RESOURCE_CONSTRAINT" },
  { stanza, 20, 3, 0, "MUVEX_XMPP_ERROR_FEATURE_NOT_IMPLEMENTED" },
  { stanza, 21, 3, 0, "MUVEX_XMPP_ERROR_SERVICE_UNAVAILABLE" },
  { stanza, 22, 3, 0, "MUVEX_XMPP_ERROR_POLICY_VIOLATION" },
  { stanza, 30, 3, 0, "unknown MuvexXmppError code" },
  { gio, G_IO_ERROR_TIMED_OUT, 0, 2, "G_IO_ERROR_TIMED_OUT" },
  { gio, G_IO_ERROR_CONNECTION_REFUSED, 0, 2, "G_IO_ERROR_CONNECTION_REFUSED" },
  { gio, 9999, 0, 2, "unknown GIOError code" },
  { auth, 0, 12, 3, "MUVEX_AUTH_ERROR_INIT_FAILED" },
  { auth, 1, 1, 3, "MUVEX_AUTH_ERROR_NOT_SUPPORTED" },
  { auth, 2, 1, 3, "MUVEX_AUTH_ERROR_NO_SUPPORTED_MECHANISMS" },
  { auth, 3, 0, 2, "MUVEX_AUTH_ERROR_NETWORK" },
  { auth, 4, 46, 0, "MUVEX_AUTH_ERROR_INVALID_REPLY" },
  { auth, 5, 12, 3, "MUVEX_AUTH_ERROR_NO_CREDENTIALS" },
  { auth, 6, 12, 3, "MUVEX_AUTH_ERROR_FAILURE" },
  { auth, 7, 32, 2, "MUVEX_AUTH_ERROR_CONNRESET" },
  { auth, 8, 0, 2, "MUVEX_AUTH_ERROR_STREAM" },
  { auth, 9, 33, 5, "MUVEX_AUTH_ERROR_RESOURCE_CONFLICT" },
  { auth, 10, 12, 3, "MUVEX_AUTH_ERROR_NOT_AUTHORIZED" },
  { auth, 77, 12, 3, "unknown MuvexAuthError code" },
  { connector, 0, 0, 2, "MUVEX_CONNECTOR_ERROR_UNKNOWN" },
  { connector, 9, 0, 2, "MUVEX_CONNECTOR_ERROR_BIND_FAILED" },
  { connector, 12, 33, 5, "MUVEX_CONNECTOR_ERROR_BIND_CONFLICT" },
  { connector, 15, 12, 3, "MUVEX_CONNECTOR_ERROR_SESSION_DENIED" },
  { connector, 21, 3, 3, "MUVEX_CONNECTOR_ERROR_REGISTRATION_UNSUPPORTED" },
  { connector, 23, 35, 5, "MUVEX_CONNECTOR_ERROR_REGISTRATION_CONFLICT" },
  { connector, 24, 4, 3, "MUVEX_CONNECTOR_ERROR_REGISTRATION_REJECTED" },
  { connector, 26, 0, 2, "MUVEX_CONNECTOR_ERROR_UNREGISTER_DENIED" },
  { connector, 99, 0, 2, "unknown MuvexConnectorError code" },
  { stream, 0, 0, 2, "MUVEX_XMPP_STREAM_ERROR_BAD_FORMAT" },
  { stream, 5, 12, 3, "MUVEX_XMPP_STREAM_ERROR_HOST_UNKNOWN" },
  { stream, 24, 0, 2, "MUVEX_XMPP_STREAM_ERROR_UNKNOWN" },
  { stream, 40, 0, 2, "unknown MuvexXmppStreamError code" },
  { cert, 0, 14, 13, "MUVEX_TLS_CERT_OK" },
  { cert, 1, 14, 13, "MUVEX_TLS_CERT_INVALID" },
  { cert, 2, 20, 10, "MUVEX_TLS_CERT_NAME_MISMATCH" },
  { cert, 3, 16, 7, "MUVEX_TLS_CERT_REVOKED" },
  { cert, 4, 16, 7, "MUVEX_TLS_CERT_SIGNER_UNKNOWN" },
  { cert, 5, 16, 7, "MUVEX_TLS_CERT_SIGNER_UNAUTHORISED" },
  { cert, 6, 16, 7, "MUVEX_TLS_CERT_INSECURE" },
  { cert, 7, 18, 9, "MUVEX_TLS_CERT_NOT_ACTIVE" },
  { cert, 8, 17, 8, "MUVEX_TLS_CERT_EXPIRED" },
  { cert, 9, 15, 6, "MUVEX_TLS_CERT_NO_CERTIFICATE" },
  { cert, 10, 16, 7, "MUVEX_TLS_CERT_MAYBE_DOS" },
  { cert, 11, 14, 13, "MUVEX_TLS_CERT_INTERNAL_ERROR" },
  { cert, 12, 14, 13, "MUVEX_TLS_CERT_UNKNOWN_ERROR" },
  { cert, 50, 14, 13, "unknown MuvexTLSCertStatus code" },
  { conn, 0, 11, 0, nullptr },
  { conn, 1, 11, 0, nullptr },
  { conn, 2, 5, 0, nullptr },
  { conn, 4, 5, 0, nullptr },
};

class ErrorMapping : public ::testing::TestWithParam<Row> {};

// Maps one row twice from the same source error. The test uses the source again after the first
// call and frees it at the end, so neither call may take it over.
TEST_P (ErrorMapping, MapsCodeReasonAndMessage)
{
  const Row &row = GetParam ();
  GError *source = g_error_new_literal (row.domain (), row.code, "went wrong");
  GError *error = nullptr;
  // No row expects reason 99, so a mapping that leaves the reason unwritten fails the comparison
  // instead of passing by chance.
  TpConnectionStatusReason reason = static_cast<TpConnectionStatusReason> (99);
  // TRUE says the connection is still being made. A row can only hold a code whose result doesn't
  // depend on this: a stream conflict would give 33 here but 34 from the reason-less call below,
  // and one expected code can't match both.
  mudrak_set_tp_conn_error_from_muvex (source, TRUE, &reason, &error);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, TP_ERROR);
  EXPECT_EQ (error->code, row.tp_error);
  EXPECT_EQ (static_cast<int> (reason), row.reason);
  // For { stanza, 5, ... } this gives "MUVEX_XMPP_ERROR_JID_MALFORMED (#5): went wrong"; for the
  // connection-error rows, whose name is null, it gives just "went wrong".
  std::string expected = row.name != nullptr
                             ? std::string (row.name) + " (#" + std::to_string (row.code) + "): went wrong"
                             : std::string ("went wrong");
  // The std::string on the right makes this a comparison of text, not of pointers.
  EXPECT_EQ (error->message, expected);

  // The reason-less form maps the same way.
  GError *plain = nullptr;
  mudrak_set_tp_error_from_muvex (source, &plain);
  ASSERT_NE (plain, nullptr);
  EXPECT_EQ (plain->code, row.tp_error);
  EXPECT_STREQ (plain->message, error->message);
  g_error_free (plain);
  g_error_free (error);
  g_error_free (source);
}

// There is no name generator, so a row's test is named by its index in the table: stanza code 22
// is case 22, but stanza code 30 is case 23. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P (AllDomains, ErrorMapping, ::testing::ValuesIn (rows));

TEST (ErrorMappingEdges, StreamConflictDependsOnConnecting)
{
  GError *source
      = g_error_new_literal (muvex_xmpp_stream_error_quark (), MUVEX_XMPP_STREAM_ERROR_CONFLICT, "c");
  // The same source gives 33 while connecting and 34 afterwards; only the code changes, while the
  // reason and the message are the same for both.
  struct {
    gboolean connecting;
    int code;
  } cases[] = { { TRUE, 33 }, { FALSE, 34 } };
  for (const auto &c : cases)
    {
      GError *error = nullptr;
      // Starts at a value other than the expected NAME_IN_USE, so the check below proves that the
      // call wrote it.
      TpConnectionStatusReason reason = TP_CONNECTION_STATUS_REASON_NONE_SPECIFIED;
      mudrak_set_tp_conn_error_from_muvex (source, c.connecting, &reason, &error);
      EXPECT_EQ (error->code, c.code);
      EXPECT_EQ (reason, TP_CONNECTION_STATUS_REASON_NAME_IN_USE);
      EXPECT_STREQ (error->message, "MUVEX_XMPP_STREAM_ERROR_CONFLICT (#2): c");
      g_error_free (error);
    }
  // Without a reason location, a stream conflict reads as after connecting.
  GError *error = nullptr;
  mudrak_set_tp_error_from_muvex (source, &error);
  EXPECT_EQ (error->code, 34);
  g_error_free (error);
  g_error_free (source);
}

TEST (ErrorMappingEdges, UnrelatedDomainKeepsItsName)
{
  GError *source = g_error_new_literal (g_quark_from_static_string ("some-other-domain"), 7, "odd");
  GError *error = nullptr;
  // REQUESTED differs from the expected NONE_SPECIFIED, which shows that an unknown domain still
  // resets the reason.
  TpConnectionStatusReason reason = TP_CONNECTION_STATUS_REASON_REQUESTED;
  mudrak_set_tp_conn_error_from_muvex (source, FALSE, &reason, &error);
  EXPECT_EQ (error->code, 3);
  // With no code name to print, the domain's own string takes its place, and the source code 7 is
  // kept in the message.
  EXPECT_STREQ (error->message, "some-other-domain (#7): odd");
  EXPECT_EQ (reason, TP_CONNECTION_STATUS_REASON_NONE_SPECIFIED);
  g_error_free (error);
  g_error_free (source);
}

TEST (ErrorMappingEdges, NullSourceIsRefused)
{
  // Must come before the call: it registers the critical message as expected, so that GLib checks
  // it off rather than treating it as a failure. The assertion after the call fails if the message
  // never came.
  g_test_expect_message ("mudrak", G_LOG_LEVEL_CRITICAL, "*assertion*source != *");
  GError *error = nullptr;
  mudrak_set_tp_error_from_muvex (nullptr, &error);
  g_test_assert_expected_messages ();
  // A refused call leaves the error location untouched, so a caller can't count on an error being
  // set after passing null.
  EXPECT_EQ (error, nullptr);
}

} // namespace
