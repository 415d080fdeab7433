// TLS sessions against gnutls-serv, with a per-run CA.
#include "connection-pair.h"
#include "tls-fixture.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

namespace {

// Runs the library's TLS client against a gnutls-serv process that echoes what it gets, to check
// handshakes, certificate verification and data transfer. A test calls serve first, which picks a
// port, starts the server and connects, and then builds a session over conn and shakes hands. The
// handshake does not judge the certificate; muvex_tls_session_verify_peer does that as a separate
// step. TearDown stops the server, so each test has its own, while the CA is shared by the suite.
class TlsPeer : public ::testing::Test {
protected:
  static void
  SetUpTestSuite ()
  {
    ca = new TestCA ();
    ca->make_cert ("xmpp.test");
    ca->make_cert ("selfsigned.test", true);
  }

  static void
  TearDownTestSuite ()
  {
    delete ca;
    ca = nullptr;
  }

  void
  TearDown () override
  {
    // The guard matters when no server was started: kill with pid 0 would signal the test's own
    // process group. The child is spawned with G_SPAWN_DO_NOT_REAP_CHILD, so waitpid has to reap
    // it.
    if (pid > 0)
      {
        kill (pid, SIGTERM);
        waitpid (pid, nullptr, 0);
      }
    g_clear_object (&conn);
  }

  /* Starts an echoing TLS server with the certificate of name. */
  void
  serve (const std::string &name)
  {
    port = test_support::free_port ();
    // These strings are named so that the pointers in argv stay valid until the spawn call; c_str
    // of a temporary would dangle once its statement ended.
    std::string p = std::to_string (port);
    std::string cert = "--x509certfile=" + ca->cert (name);
    std::string key = "--x509keyfile=" + ca->key (name);
    const gchar *argv[] = { "/usr/bin/gnutls-serv", "--echo", "--quiet", "-p", p.c_str (), cert.c_str (),
      key.c_str (), nullptr };
    ASSERT_TRUE (g_spawn_async (nullptr, const_cast<gchar **> (argv), nullptr,
        GSpawnFlags (G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, &pid, nullptr));
    // The spawn returns without waiting for the server to listen, so connecting right away could
    // be refused.
    ASSERT_TRUE (wait_for_port (port));
    GSocketClient *client = g_socket_client_new ();
    conn = g_socket_client_connect_to_host (client, "127.0.0.1", port, nullptr, nullptr);
    g_object_unref (client);
    ASSERT_NE (nullptr, conn);
  }

  MuvexTLSConnection *
  handshake (MuvexTLSSession *session, GError **error)
  {
    Pending p;
    muvex_tls_session_handshake_async (session, G_PRIORITY_DEFAULT, nullptr, on_done, &p);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this method has one to
    // return.
    EXPECT_TRUE (p.wait ());
    return muvex_tls_session_handshake_finish (session, p.res, error);
  }

  static TestCA *ca;
  GPid pid = 0;
  guint16 port = 0;
  GSocketConnection *conn = nullptr;
};

TestCA *TlsPeer::ca = nullptr;

TEST_F (TlsPeer, AsyncHandshakeVerifiesAndCarriesData)
{
  serve ("xmpp.test");
  MuvexTLSSession *session = muvex_tls_session_new (G_IO_STREAM (conn));
  muvex_tls_session_add_ca (session, ca->ca ().c_str ());
  GError *error = nullptr;
  MuvexTLSConnection *tls = handshake (session, &error);
  // On success error is still null; the message is evaluated only when the assertion fails.
  ASSERT_NE (nullptr, tls) << error->message;

  MuvexTLSCertStatus status;
  EXPECT_EQ (
      0, muvex_tls_session_verify_peer (session, "xmpp.test", nullptr, MUVEX_TLS_VERIFY_NORMAL, &status));
  EXPECT_EQ (MUVEX_TLS_CERT_OK, status);
  EXPECT_NE (
      0, muvex_tls_session_verify_peer (session, "other.test", nullptr, MUVEX_TLS_VERIFY_NORMAL, &status));
  EXPECT_EQ (MUVEX_TLS_CERT_NAME_MISMATCH, status);
  // The extra names are alternatives to the main one: other.test fails above, yet passes here
  // because the second entry, xmpp.test, matches. A null pointer ends the array.
  gchar *ids[] = { const_cast<gchar *> ("nope.test"), const_cast<gchar *> ("xmpp.test"), nullptr };
  EXPECT_EQ (0, muvex_tls_session_verify_peer (session, "other.test", ids, MUVEX_TLS_VERIFY_NORMAL, &status));

  MuvexTLSCertType type;
  GPtrArray *certs = muvex_tls_session_get_peers_certificate (session, &type);
  ASSERT_NE (nullptr, certs);
  EXPECT_EQ (MUVEX_TLS_CERT_TYPE_X509, type);
  EXPECT_GT (g_array_get_element_size (static_cast<GArray *> (certs->pdata[0])), 0u);
  g_ptr_array_unref (certs);

  /* Asynchronous write and read through the echo server. */
  const std::string text = std::string (4999, 'x') + "\n";
  // The write uses the bytes of text in place, so text and w both have to outlive the operation.
  Pending w;
  g_output_stream_write_all_async (g_io_stream_get_output_stream (G_IO_STREAM (tls)), text.data (),
      text.size (), G_PRIORITY_DEFAULT, nullptr, on_done, &w);
  ASSERT_TRUE (w.wait ());
  ASSERT_TRUE (g_output_stream_write_all_finish (
      g_io_stream_get_output_stream (G_IO_STREAM (tls)), w.res, nullptr, nullptr));
  std::string echoed;
  // A read may return fewer bytes than asked. The 5000 bytes take at least three reads of up to
  // 2048 (2048 + 2048 + 904). A return of 0, the end of the stream, must leave the loop, or it
  // would go on forever.
  while (echoed.size () < text.size ())
    {
      char buf[2048];
      Pending r;
      g_input_stream_read_async (g_io_stream_get_input_stream (G_IO_STREAM (tls)), buf, sizeof buf,
          G_PRIORITY_DEFAULT, nullptr, on_done, &r);
      ASSERT_TRUE (r.wait ());
      gssize n
          = g_input_stream_read_finish (g_io_stream_get_input_stream (G_IO_STREAM (tls)), r.res, nullptr);
      ASSERT_GT (n, 0);
      echoed.append (buf, n);
    }
  EXPECT_EQ (text, echoed);
  g_object_unref (tls);
  g_object_unref (session);
}

TEST_F (TlsPeer, BlockingHandshakeAndUnknownSigner)
{
  serve ("selfsigned.test");
  MuvexTLSSession *session = muvex_tls_session_new (G_IO_STREAM (conn));
  muvex_tls_session_add_ca (session, ca->dir.c_str ()); // a directory
  GError *error = nullptr;
  // Blocking works here because the server is another process and can answer while this thread
  // waits.
  MuvexTLSConnection *tls = muvex_tls_session_handshake (session, nullptr, &error);
  ASSERT_NE (nullptr, tls) << error->message;
  MuvexTLSCertStatus status;
  /* The directory holds the server's own certificate as a trust anchor;
   * without that the signer is unknown. */
  muvex_tls_session_verify_peer (session, nullptr, nullptr, MUVEX_TLS_VERIFY_NORMAL, &status);
  EXPECT_EQ (MUVEX_TLS_CERT_OK, status);

  gssize n = g_output_stream_write (
      g_io_stream_get_output_stream (G_IO_STREAM (tls)), "ping\n", 5, nullptr, nullptr);
  EXPECT_EQ (5, n);
  // The fifth byte stays zero and ends the string for EXPECT_STREQ; the newline is left unread.
  char buf[5] = {};
  EXPECT_EQ (
      4, g_input_stream_read (g_io_stream_get_input_stream (G_IO_STREAM (tls)), buf, 4, nullptr, nullptr));
  EXPECT_STREQ ("ping", buf);
  g_object_unref (tls);
  g_object_unref (session);
}

TEST_F (TlsPeer, UntrustedCertificateIsUnknownSigner)
{
  serve ("selfsigned.test");
  MuvexTLSSession *session = muvex_tls_session_new (G_IO_STREAM (conn));
  muvex_tls_session_add_ca (session, ca->ca ().c_str ());
  GError *error = nullptr;
  MuvexTLSConnection *tls = handshake (session, &error);
  ASSERT_NE (nullptr, tls);
  MuvexTLSCertStatus status;
  // The handshake succeeded with this certificate; the refusal comes from here, as a nonzero
  // return with the reason in status.
  EXPECT_EQ (-43,
      muvex_tls_session_verify_peer (session, "selfsigned.test", nullptr, MUVEX_TLS_VERIFY_NORMAL, &status));
  EXPECT_EQ (MUVEX_TLS_CERT_SIGNER_UNKNOWN, status);
  /* The name check comes first. */
  muvex_tls_session_verify_peer (session, "other.test", nullptr, MUVEX_TLS_VERIFY_NORMAL, &status);
  EXPECT_EQ (MUVEX_TLS_CERT_NAME_MISMATCH, status);
  g_object_unref (tls);
  g_object_unref (session);
}

TEST_F (TlsPeer, RejectedPriorityStringFailsTheHandshake)
{
  serve ("xmpp.test");
  // The variable is set just around the constructor, so the session has to pick it up there. The
  // bad value surfaces later, as a handshake error that quotes it, and unsetting it keeps it from
  // sessions created afterwards.
  g_setenv ("MUVEX_GNUTLS_OPTIONS", "NOT-A-PRIORITY", TRUE);
  MuvexTLSSession *session = muvex_tls_session_new (G_IO_STREAM (conn));
  g_unsetenv ("MUVEX_GNUTLS_OPTIONS");
  GError *error = nullptr;
  EXPECT_EQ (nullptr, handshake (session, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_EQ (MUVEX_TLS_ERROR, error->domain);
  EXPECT_NE (nullptr, strstr (error->message, "NOT-A-PRIORITY"));
  g_error_free (error);
  g_object_unref (session);
}

} // namespace
