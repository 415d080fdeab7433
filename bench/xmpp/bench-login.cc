// Logins per second against a private prosody on loopback (TCP, STARTTLS,
// SCRAM-SHA-1, bind), and IQ round trips per second over one logged-in
// stream (a ping to the server and its result).
//
// Ours is the library's connector and connection.  The anchor is the
// simplest client that does the same work against the same server: the
// same exchanges written out as fixed strings over a plain socket (default
// options, as the library's) and a GnuTLS session verifying the server's
// certificate against the same CA, the SCRAM-SHA-1 proof and the server's
// signature computed with GnuTLS's PBKDF2 and HMAC, and replies found by
// searching the bytes read, with no XML parsing; like the library it opens
// a session where the server offers one.  It is the floor set by the
// server, TLS and the password hashing.  The two alternate round by round
// (BENCH_ROUNDS, 7 by default): a batch of logins each, then a batch of
// round trips each.
//
// Usage: [BENCH_ROUNDS=n] muvex-bench-login [logins-a-round] [round-trips-a-round]
#include "prosody-fixture.h"

#include <arpa/inet.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "rounds.h"

namespace {

// Slot that turns one asynchronous call into a blocking one: done() fills it and wait_result()
// empties it. A non-null res means the operation has finished and its result has not yet been
// collected.
struct Wait {
  GAsyncResult *res = nullptr;
};

// Takes a reference of its own, because the result has to outlive this callback: the finish
// function is called later, after wait_result() has returned.
void
done (GObject *, GAsyncResult *res, gpointer data)
{
  static_cast<Wait *> (data)->res = G_ASYNC_RESULT (g_object_ref (res));
}

// Blocks by running the default main context until done() has filled the slot. The caller owns the
// returned reference and must drop it. The slot is cleared so that the same Wait can serve the
// next operation; left set, it would end that wait at once with the old result.
GAsyncResult *
wait_result (Wait &w)
{
  while (w.res == nullptr)
    g_main_context_iteration (nullptr, TRUE);
  GAsyncResult *r = w.res;
  w.res = nullptr;
  return r;
}

// Logs in, registering the account first with do_register, and returns once the outcome is known.
// The caller owns the returned connector. The connection goes to *out without a reference being
// taken for it here, so callers keep the connector for as long as they use it. A failed login
// throws.
MuvexConnector *
make_connector (
    Prosody &server, bool do_register, const std::string &resource, MuvexXmppConnection **out = nullptr)
{
  MuvexTLSHandler *h = muvex_tls_handler_new (FALSE);
  // Comes before the server's own CA is added, so that the forgetting does not take that one too.
  muvex_tls_handler_forget_cas (h);
  muvex_tls_handler_add_ca (h, server.ca.ca ().c_str ());
  MuvexConnector *c = muvex_connector_new ("bench@xmpp.test", "bench pw", resource.c_str (), nullptr, h);
  g_object_unref (h);
  // The arguments are variadic and unchecked: the port is cast to the type it is to be read as,
  // and the NULL ends the list.
  g_object_set (c, "xmpp-server", "127.0.0.1", "xmpp-port", guint (server.c2s_port), NULL);
  Wait w;
  if (do_register)
    muvex_connector_register_async (c, nullptr, done, &w);
  else
    muvex_connector_connect_async (c, nullptr, done, &w);
  GAsyncResult *r = wait_result (w);
  GError *error = nullptr;
  MuvexXmppConnection *conn = do_register ? muvex_connector_register_finish (c, r, nullptr, nullptr, &error)
                                          : muvex_connector_connect_finish (c, r, nullptr, nullptr, &error);
  // Released only now, since the finish call above still reads the result.
  g_object_unref (r);
  if (conn == nullptr)
    {
      // The message is copied into the string before the error that owns it is freed.
      std::string why = std::string ("login failed: ") + error->message;
      g_error_free (error);
      throw std::runtime_error (why);
    }
  if (out != nullptr)
    *out = conn;
  return c;
}

/* The anchor: one client stream written out by hand.  */
struct RawClient {
  // -1 until login() opens the socket; the destructor closes it only when it is 0 or more.
  int fd = -1;
  // Also the switch between transports: put() and take_until() use the plain socket while this is
  // null and the TLS session once it is set.
  gnutls_session_t tls = nullptr;
  gnutls_certificate_credentials_t creds = nullptr;
  // Bytes received but not yet consumed. One read may bring more than the awaited reply, and the
  // surplus waits here for the next take_until().
  std::string in;

  // The session goes before the credentials it refers to, and the socket last, as the session runs
  // over it. Also cleans up after a login() that threw halfway, as each member is tested first. No
  // stream end or TLS goodbye is sent.
  ~RawClient ()
  {
    if (tls != nullptr)
      gnutls_deinit (tls);
    if (creds != nullptr)
      gnutls_certificate_free_credentials (creds);
    if (fd >= 0)
      close (fd);
  }

  [[noreturn]] static void
  die (const char *what)
  {
    throw std::runtime_error (std::string ("raw client: ") + what);
  }

  void
  put (const std::string &data)
  {
    size_t off = 0;
    while (off < data.size ())
      {
        // Either call may take fewer bytes than offered, so the loop advances by what was really
        // written until all of DATA is out.
        ssize_t n = tls != nullptr ? gnutls_record_send (tls, data.data () + off, data.size () - off)
                                   : send (fd, data.data () + off, data.size () - off, 0);
        // Nothing was accepted; off stays put, so the call is repeated with the same data, as
        // GnuTLS requires.
        if (tls != nullptr && (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED))
          continue;
        if (n <= 0)
          die ("write failed");
        off += size_t (n);
      }
  }

  /* Reads until MARK has come (and, with END, the first END after it);
     returns everything up to there and keeps the rest.  */
  std::string
  take_until (const std::string &mark, const std::string &end = std::string ())
  {
    char buf[4096];
    for (;;)
      {
        // The whole buffer is searched again after each read, so a mark split between two reads,
        // such as "</chal" and "lenge>", is still found.
        size_t at = in.find (mark);
        if (at != std::string::npos)
          {
            size_t stop = at + mark.size ();
            if (!end.empty ())
              {
                size_t e = in.find (end, stop);
                // With the mark there but END still to come, stop stays npos and the loop reads
                // on, leaving the buffer untouched.
                stop = e == std::string::npos ? std::string::npos : e + end.size ();
              }
            if (stop != std::string::npos)
              {
                std::string got = in.substr (0, stop);
                in.erase (0, stop);
                return got;
              }
          }
        ssize_t n
            = tls != nullptr ? gnutls_record_recv (tls, buf, sizeof buf) : recv (fd, buf, sizeof buf, 0);
        // 0 is the peer closing the stream, a negative value an error. Only the two passing GnuTLS
        // conditions are retried.
        if (n <= 0)
          {
            if (tls != nullptr && (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED))
              continue;
            die (("stream ended waiting for " + mark).c_str ());
          }
        in.append (buf, size_t (n));
      }
  }

  std::string
  open_stream ()
  {
    // XMPP starts a new stream after STARTTLS and again after authentication, so login() calls
    // this three times. The features returned can differ each time.
    put ("<?xml version='1.0'?><stream:stream to='xmpp.test' "
         "xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
         "version='1.0'>");
    return take_until ("</stream:features>");
  }

  static std::string
  b64 (const std::string &raw)
  {
    gchar *e = g_base64_encode (reinterpret_cast<const guchar *> (raw.data ()), raw.size ());
    std::string out = e;
    g_free (e);
    return out;
  }

  static std::string
  unb64 (const std::string &text)
  {
    gsize len = 0;
    guchar *d = g_base64_decode (text.c_str (), &len);
    // Built with the length, not as a C string, since decoded bytes such as the salt may contain
    // zeros.
    std::string out (reinterpret_cast<char *> (d), len);
    g_free (d);
    return out;
  }

  static std::string
  hmac (const std::string &key, const std::string &data)
  {
    // 20 bytes is the size of a SHA-1 digest; gnutls_hmac_fast() writes that many without being
    // told the room.
    unsigned char out[20];
    gnutls_hmac_fast (GNUTLS_MAC_SHA1, key.data (), key.size (), data.data (), data.size (), out);
    return std::string (reinterpret_cast<char *> (out), sizeof out);
  }

  /* The text between the tags of the element that ends with END.  */
  static std::string
  body (const std::string &got, const std::string &end)
  {
    size_t stop = got.rfind (end);
    // Searches backwards from the closing tag to the end of the opening one. For
    // "<challenge>cj1h</challenge>" stop is 15 and start 10, which gives the four characters
    // "cj1h". Base64 text holds no '>', so the content cannot mislead it.
    size_t start = got.rfind ('>', stop);
    return got.substr (start + 1, stop - start - 1);
  }

  /* The value of "k=" in a SCRAM message.  */
  static std::string
  field (const std::string &msg, char k)
  {
    std::string key = std::string (1, k) + "=";
    // Past the start of the message the comma is part of the search, so that a value holding the
    // same letters, such as base64 ending in "r==", is not taken for the field "r=".
    size_t at = msg.compare (0, 2, key) == 0 ? 0 : msg.find ("," + key);
    if (at == std::string::npos)
      die ("SCRAM field missing");
    // Skips "k=" at the start or ",k=" further on. In "r=abc,s=QSXC,i=4096" the field s is found
    // at 5, so its value starts at 8 and runs to the comma at 12.
    at += at == 0 ? 2 : 3;
    size_t end = msg.find (',', at);
    return msg.substr (at, end == std::string::npos ? end : end - at);
  }

  // Goes from an unconnected client to a bound stream, throwing at the first step that fails. Call
  // it once per object: it sets fd, creds and tls without releasing earlier ones.
  void
  login (const Prosody &server, const char *user, const char *password, const std::string &resource)
  {
    fd = socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons (server.c2s_port);
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    if (connect (fd, reinterpret_cast<sockaddr *> (&a), sizeof a) != 0)
      die ("connect failed");

    open_stream ();
    put ("<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
    take_until ("<proceed", ">");
    // The handshake reads straight from the socket, so bytes already taken into the buffer would
    // be missing from it, and would later pass for data received over TLS.
    if (!in.empty ())
      die ("bytes after proceed");
    gnutls_certificate_allocate_credentials (&creds);
    // Returns the number of certificates loaded, so 0 is a failure as well.
    if (gnutls_certificate_set_x509_trust_file (creds, server.ca.ca ().c_str (), GNUTLS_X509_FMT_PEM) <= 0)
      die ("no CA");
    gnutls_init (&tls, GNUTLS_CLIENT);
    gnutls_set_default_priority (tls);
    gnutls_credentials_set (tls, GNUTLS_CRD_CERTIFICATE, creds);
    gnutls_server_name_set (tls, GNUTLS_NAME_DNS, "xmpp.test", 9);
    // Makes the handshake itself check the certificate's chain and host name, so a mismatch
    // surfaces as an error of gnutls_handshake() below.
    gnutls_session_set_verify_cert (tls, "xmpp.test", 0);
    gnutls_transport_set_int (tls, fd);
    int r;
    do
      r = gnutls_handshake (tls);
    while (r < 0 && !gnutls_error_is_fatal (r));
    if (r < 0)
      die (gnutls_strerror (r));
    open_stream ();

    // 18 bytes encode to exactly 24 base64 characters without padding, and base64 has no comma,
    // which would end the SCRAM field early.
    unsigned char random[18];
    gnutls_rnd (GNUTLS_RND_NONCE, random, sizeof random);
    const std::string nonce = b64 (std::string (reinterpret_cast<char *> (random), sizeof random));
    // Kept without the "n,," prefix because the signed message below starts with exactly this
    // text.
    const std::string first_bare = std::string ("n=") + user + ",r=" + nonce;
    put ("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' "
         "mechanism='SCRAM-SHA-1'>"
         + b64 ("n,," + first_bare) + "</auth>");
    const std::string server_first = unb64 (body (take_until ("</challenge>"), "</challenge>"));
    const std::string server_nonce = field (server_first, 'r');
    const std::string salt = unb64 (field (server_first, 's'));
    const unsigned iterations = unsigned (atoi (field (server_first, 'i').c_str ()));
    // The server has to extend our nonce with its own part; any other beginning means the
    // challenge does not answer this login.
    if (server_nonce.compare (0, nonce.size (), nonce) != 0)
      die ("server nonce");
    unsigned char salted[20];
    gnutls_datum_t key
        = { reinterpret_cast<unsigned char *> (const_cast<char *> (password)), unsigned (strlen (password)) };
    gnutls_datum_t salt_d
        = { reinterpret_cast<unsigned char *> (const_cast<char *> (salt.data ())), unsigned (salt.size ()) };
    if (gnutls_pbkdf2 (GNUTLS_MAC_SHA1, &key, &salt_d, iterations, salted, sizeof salted) < 0)
      die ("pbkdf2");
    const std::string salted_s (reinterpret_cast<char *> (salted), sizeof salted);
    const std::string client_key = hmac (salted_s, "Client Key");
    unsigned char stored[20];
    gnutls_hash_fast (GNUTLS_DIG_SHA1, client_key.data (), client_key.size (), stored);
    // "biws" is the base64 form of the "n,," sent in front of the first message.
    const std::string final_bare = "c=biws,r=" + server_nonce;
    // Both ends compute their signatures over this text, so it must match byte for byte;
    // server_first goes in as received, not rebuilt from its fields.
    const std::string auth_message = first_bare + "," + server_first + "," + final_bare;
    // The proof is the HMAC under the hashed client key, XORed with the client key itself. Both
    // are 20 bytes long, so the loop's index fits either.
    std::string proof = hmac (std::string (reinterpret_cast<char *> (stored), sizeof stored), auth_message);
    for (size_t i = 0; i < proof.size (); i++)
      proof[i] ^= client_key[i];
    put ("<response xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>" + b64 (final_bare + ",p=" + b64 (proof))
         + "</response>");
    const std::string outcome = unb64 (body (take_until ("</success>"), "</success>"));
    const std::string server_key = hmac (salted_s, "Server Key");
    // Checks the other direction: the server's signature comes from a key derived from the same
    // salted password.
    if (field (outcome, 'v') != b64 (hmac (server_key, auth_message)))
      die ("server signature");

    const std::string features = open_stream ();
    put ("<iq type='set' id='bind'><bind "
         "xmlns='urn:ietf:params:xml:ns:xmpp-bind'><resource>"
         + resource
         + "</resource>"
           "</bind></iq>");
    // The text returned starts at the front of the buffer, not at the mark, so the type is found
    // whether it stands before or after the id.
    if (take_until ("id='bind'", "</iq>").find ("type='result'") == std::string::npos)
      die ("bind");
    /* A session where the server offers one, as the library does.  */
    if (features.find ("urn:ietf:params:xml:ns:xmpp-session") != std::string::npos)
      {
        put ("<iq type='set' id='sess'><session "
             "xmlns='urn:ietf:params:xml:ns:xmpp-session'/></iq>");
        take_until ("id='sess'", ">");
      }
  }

  void
  ping (long n)
  {
    const std::string id = "p" + std::to_string (n);
    put ("<iq type='get' to='xmpp.test' id='" + id + "'><ping xmlns='urn:xmpp:ping'/></iq>");
    // The quotes belong to the mark, so "id='p1'" does not match the reply to p10. Anything of the
    // reply after this '>' stays buffered and is skipped by the next search.
    take_until ("id='" + id + "'", ">");
  }
};

/* One batch of logins by each side: logins per second.  Every login binds
   a resource of its own, so that none takes the place of another.  */
long next_login = 0;

double
ours_logins (Prosody &server, int logins)
{
  auto t0 = std::chrono::steady_clock::now ();
  // Releasing the connector is part of the timed work, as is closing the raw client in
  // raw_logins(). Both sides draw on one counter: with 50 logins a round, ours binds o0 to o49,
  // the anchor r50 to r99, then ours o100 onwards.
  for (int i = 0; i < logins; i++)
    g_object_unref (make_connector (server, false, "o" + std::to_string (next_login++)));
  return logins / std::chrono::duration<double> (std::chrono::steady_clock::now () - t0).count ();
}

double
raw_logins (Prosody &server, int logins)
{
  auto t0 = std::chrono::steady_clock::now ();
  for (int i = 0; i < logins; i++)
    {
      // Scoped to the loop body, so each login gets a fresh socket and TLS session and closes them
      // before the next.
      RawClient c;
      c.login (server, "bench", "bench pw", "r" + std::to_string (next_login++));
    }
  return logins / std::chrono::duration<double> (std::chrono::steady_clock::now () - t0).count ();
}

/* One batch of pings over a logged-in stream: round trips per second.  */
double
ours_trips (MuvexXmppConnection *conn, int trips)
{
  auto t0 = std::chrono::steady_clock::now ();
  for (int i = 0; i < trips; i++)
    {
      gchar *id = muvex_xmpp_connection_new_id (conn);
      MuvexStanza *ping = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr,
          "xmpp.test", '@', "id", id, '(', "ping", ':', "urn:xmpp:ping", ')', 0);
      Wait w;
      // The send is awaited before the receive starts, so one Wait serves both in turn.
      muvex_xmpp_connection_send_stanza_async (conn, ping, nullptr, done, &w);
      GAsyncResult *r = wait_result (w);
      muvex_xmpp_connection_send_stanza_finish (conn, r, nullptr);
      g_object_unref (r);
      g_object_unref (ping);
      // Stanzas other than the reply may arrive on the stream; they are read and dropped until the
      // ping's id comes back.
      for (;;)
        {
          muvex_xmpp_connection_recv_stanza_async (conn, nullptr, done, &w);
          r = wait_result (w);
          MuvexStanza *reply = muvex_xmpp_connection_recv_stanza_finish (conn, r, nullptr);
          g_object_unref (r);
          if (reply == nullptr)
            throw std::runtime_error ("stream closed");
          // Compared before the reply is released, as the attribute's text is looked up inside it.
          gboolean mine
              = !muvex_strdiff (id, muvex_node_get_attribute (muvex_stanza_get_top_node (reply), "id"));
          g_object_unref (reply);
          if (mine)
            break;
        }
      g_free (id);
    }
  return trips / std::chrono::duration<double> (std::chrono::steady_clock::now () - t0).count ();
}

// The counter belongs to the caller and runs on across rounds, so no id is used twice on the
// stream.
double
raw_trips (RawClient &c, int trips, long *next)
{
  auto t0 = std::chrono::steady_clock::now ();
  for (int i = 0; i < trips; i++)
    c.ping ((*next)++);
  return trips / std::chrono::duration<double> (std::chrono::steady_clock::now () - t0).count ();
}

} // namespace

int
main (int argc, char **argv)
{
  int logins = argc > 1 ? atoi (argv[1]) : 50;
  int trips = argc > 2 ? atoi (argv[2]) : 2000;
  muvex_init ();
  /* Failures throw, so that the server is stopped on the way out.  */
  try
    {
      // Declared first in the block and therefore destroyed last, after the raw client has closed
      // its connection.
      Prosody server;
      if (!server.up)
        {
          fprintf (stderr, "prosody did not start\n");
          return 1;
        }
      // Registers the account that every later login uses, so it has to come before them; the
      // connection itself is not kept.
      g_object_unref (make_connector (server, true, "bench"));

      MuvexXmppConnection *conn = nullptr;
      MuvexConnector *c = make_connector (server, false, "ours-trips", &conn);
      RawClient raw;
      raw.login (server, "bench", "bench pw", "raw-trips");
      long next = 0;

      BenchSamples ours_l = BENCH_SAMPLES_INIT, raw_l = BENCH_SAMPLES_INIT;
      BenchSamples ours_t = BENCH_SAMPLES_INIT, raw_t = BENCH_SAMPLES_INIT;
      const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
      for (int r = 0; r < rounds; r++)
        {
          // Each side adds one sample per round, which keeps the sets equally long, as the paired
          // ratio needs to match them by index.
          bench_samples_add (&ours_l, ours_logins (server, logins));
          bench_samples_add (&raw_l, raw_logins (server, logins));
          bench_samples_add (&ours_t, ours_trips (conn, trips));
          bench_samples_add (&raw_t, raw_trips (raw, trips, &next));
        }
      printf ("%d logins and %d round trips a round, %d rounds; ours: the "
              "library; anchor: a client written out by hand over GnuTLS\n",
          logins, trips, rounds);
      bench_print_header (stdout, "per second");
      bench_print_row (stdout, "logins", &ours_l, &raw_l, BENCH_HIGHER_IS_BETTER);
      bench_print_row (stdout, "round trips", &ours_t, &raw_t, BENCH_HIGHER_IS_BETTER);
      // Held until here because ours_trips() uses its connection in every round.
      g_object_unref (c);
    }
  catch (const std::exception &e)
    {
      // Unwinding has already destroyed the raw client and the server object by the time this
      // prints.
      fprintf (stderr, "%s\n", e.what ());
      return 1;
    }
  muvex_deinit ();
  return 0;
}
