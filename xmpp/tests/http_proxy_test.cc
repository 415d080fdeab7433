// The HTTP CONNECT proxy against scripted replies and a real proxy server.
#include "connection-pair.h"
#include "muvex-internal.h"
#include "loopback.h"
#include "wiped-secrets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

GProxy *
new_proxy ()
{
  return G_PROXY (g_object_new (_muvex_http_proxy_get_type (), nullptr));
}

// Host and port name the far end of the tunnel, and user and password may be null. The loopback
// address with port 1 just fills the place of the proxy's own address: the tests hand
// g_proxy_connect a stream that is already connected.
GProxyAddress *
proxy_address (const char *host, guint16 port, const char *user, const char *password)
{
  GInetAddress *loopback = g_inet_address_new_loopback (G_SOCKET_FAMILY_IPV4);
  GProxyAddress *a = G_PROXY_ADDRESS (g_proxy_address_new (loopback, 1, "http", host, port, user, password));
  g_object_unref (loopback);
  return a;
}

/* Reads what the client wrote up to the empty line ending its request. */
std::string
read_request (int fd)
{
  std::string got;
  char c;
  // One byte at a time, so nothing after the empty line is taken from the socket. End of file or
  // an error also ends the loop, and the caller then gets what came so far.
  while (got.find ("\r\n\r\n") == std::string::npos && read (fd, &c, 1) == 1)
    got += c;
  return got;
}

// Success is -1 because GIO error codes start at 0. For success message is unused and stays null.
struct Scripted {
  const char *reply;
  const char *user;
  const char *password;
  int code; // -1: success
  const char *message;
};

// The first row sends TUNNEL in the same write as the headers, so a proxy that reads past the
// empty line would lose those bytes for the caller. The two 407 rows differ in whether credentials
// were given, and so in the error. The last row has no empty line, so the client meets the end of
// the stream inside the headers.
const Scripted scripted[] = {
  { "HTTP/1.1 200 Connection established\r\nVia: x\r\n\r\nTUNNEL", nullptr, nullptr, -1, nullptr },
  { "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", nullptr, nullptr, G_IO_ERROR_PROXY_NEED_AUTH,
      "HTTP proxy authentication required" },
  { "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", "u", "p", G_IO_ERROR_PROXY_AUTH_FAILED,
      "HTTP proxy authentication failed" },
  { "HTTP/1.0 403 Forbidden\r\n\r\n", nullptr, nullptr, G_IO_ERROR_PROXY_FAILED,
      "HTTP proxy connection failed: 403 Forbidden" },
  { "HTTP/1.0 403\r\n\r\n", nullptr, nullptr, G_IO_ERROR_PROXY_FAILED,
      "Connection failed due to broken HTTP reply" },
  { "HTTP/2.0 200 OK\r\n\r\n", nullptr, nullptr, G_IO_ERROR_PROXY_FAILED, "Bad HTTP proxy reply" },
  { "SSH-2.0-x\r\n\r\n", nullptr, nullptr, G_IO_ERROR_PROXY_FAILED, "Bad HTTP proxy reply" },
  { "HTTP/1.0 200 OK\r\n", nullptr, nullptr, G_IO_ERROR_PROXY_FAILED,
      "HTTP proxy server closed connection unexpectedly." },
};

/* Runs one scripted exchange, blocking or not; returns the request seen. */
std::string
run_scripted (const Scripted &s, bool async, const char *host = "example.com")
{
  int fds[2];
  EXPECT_EQ (0, socketpair (AF_UNIX, SOCK_STREAM, 0, fds));
  std::string request;
  // The scripted side needs its own thread, as the blocking connect doesn't return until a reply
  // is there. The thread writes request, so the test may read it only after the join.
  std::thread server ([&] {
    request = read_request (fds[1]);
    EXPECT_EQ (ssize_t (strlen (s.reply)), write (fds[1], s.reply, strlen (s.reply)));
    // Ends the stream after the reply. Without it the reply that lacks its empty line would leave
    // the client waiting for more.
    shutdown (fds[1], SHUT_WR);
  });
  GIOStream *stream = socket_stream (fds[0]);
  GProxy *proxy = new_proxy ();
  GProxyAddress *address = proxy_address (host, 5222, s.user, s.password);
  GError *error = nullptr;
  GIOStream *out;
  if (async)
    {
      Pending p;
      g_proxy_connect_async (proxy, stream, address, nullptr, on_done, &p);
      EXPECT_TRUE (p.wait ());
      out = g_proxy_connect_finish (proxy, p.res, &error);
    }
  else
    {
      out = g_proxy_connect (proxy, stream, address, nullptr, &error);
    }
  server.join ();
  if (s.code < 0)
    {
      // On success the very stream that went in comes back, with a reference of its own, which is
      // why both out and stream are released below.
      EXPECT_EQ (stream, out) << (error ? error->message : "");
      char tunnel[7] = {};
      EXPECT_EQ (6, g_input_stream_read (g_io_stream_get_input_stream (stream), tunnel, 6, nullptr, nullptr));
      EXPECT_STREQ ("TUNNEL", tunnel);
    }
  else
    {
      EXPECT_EQ (nullptr, out);
      EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, s.code)) << s.reply;
      if (error != nullptr)
        {
          EXPECT_STREQ (s.message, error->message);
        }
    }
  g_clear_error (&error);
  if (out != nullptr)
    g_object_unref (out);
  g_object_unref (address);
  g_object_unref (proxy);
  g_object_unref (stream);
  close (fds[1]);
  return request;
}

TEST (HttpProxy, RegisteredForHttp)
{
  GType type = _muvex_http_proxy_get_type ();
  GIOExtension *ext = nullptr;
  GList *l = g_io_extension_point_get_extensions (g_io_extension_point_lookup (G_PROXY_EXTENSION_POINT_NAME));
  for (; l != nullptr; l = l->next)
    if (g_io_extension_get_type (static_cast<GIOExtension *> (l->data)) == type)
      ext = static_cast<GIOExtension *> (l->data);
  ASSERT_NE (nullptr, ext);
  EXPECT_STREQ ("http", g_io_extension_get_name (ext));
  GProxy *proxy = new_proxy ();
  // TRUE tells GIO to leave the name of the destination to the proxy rather than resolve it first.
  EXPECT_TRUE (g_proxy_supports_hostname (proxy));
  g_object_unref (proxy);
}

TEST (HttpProxy, ScriptedRepliesBlockingAndAsync)
{
  for (bool async : { false, true })
    for (const auto &s : scripted)
      {
        SCOPED_TRACE (std::string (async ? "async: " : "blocking: ") + s.reply);
        std::string request = run_scripted (s, async);
        // A match at position 0 ties the request line and the headers to the very start, in this
        // order. The text ends at GLib/ because the version after it varies with the library.
        EXPECT_EQ (0u, request.find ("CONNECT example.com:5222 HTTP/1.0\r\n"
                                     "Host: example.com:5222\r\nProxy-Connection: keep-alive\r\n"
                                     "User-Agent: GLib/"));
        // Basic credentials are the base64 of user:password, here u:p, which gives dTpw. The
        // header has to be there just when the row has a user.
        EXPECT_EQ (
            s.user != nullptr, request.find ("Proxy-Authorization: Basic dTpw\r\n") != std::string::npos);
      }
}

/* The credentials, their encoding and the request that carries them are
 * overwritten once sent, blocking or not. */
TEST (HttpProxy, CredentialsAreOverwrittenOnceSent)
{
  const Scripted ok = { "HTTP/1.0 200 OK\r\n\r\nTUNNEL", "u", "p", -1, nullptr };
  for (bool async : { false, true })
    {
      // A new object for each pass, made before the exchange, keeps what the blocking pass showed
      // from satisfying the checks of the async one.
      WipedSecrets wiped;
      std::string request = run_scripted (ok, async);
      EXPECT_TRUE (wiped.saw ("u:p")) << async;
      EXPECT_TRUE (wiped.saw ("dTpw")) << async;
      EXPECT_TRUE (wiped.saw (request)) << async;
    }
}

TEST (HttpProxy, CredentialsNeedBothPartsAndHostsAreAscii)
{
  Scripted s = scripted[0];
  s.user = "user";
  std::string request = run_scripted (s, true);
  EXPECT_EQ (std::string::npos, request.find ("Proxy-Authorization"));

  // The literal is split because a hex escape takes as many hex digits as follow: the c of cher
  // would join \xbc and make one value too large for a char.
  request = run_scripted (scripted[0], false,
      "b\xc3\xbc"
      "cher.example");
  EXPECT_EQ (0u, request.find ("CONNECT xn--bcher-kva.example:5222 HTTP/1.0\r\n"
                               "Host: xn--bcher-kva.example:5222\r\n"))
      << request;
}

/* tinyproxy with Basic credentials in front of an echo server. */
class RealProxy : public ::testing::Test {
protected:
  // The order matters: the echo port has to be known before the configuration is written, since
  // ConnectPort names it as a port that CONNECT may reach.
  void
  SetUp () override
  {
    echo_fd = socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    ASSERT_EQ (0, bind (echo_fd, reinterpret_cast<sockaddr *> (&sa), sizeof sa));
    socklen_t len = sizeof sa;
    getsockname (echo_fd, reinterpret_cast<sockaddr *> (&sa), &len);
    echo_port = ntohs (sa.sin_port);
    listen (echo_fd, 4);
    // Serves one connection at a time until accept fails, which TearDown brings about by shutting
    // the socket down.
    echo = std::thread ([this] {
      int c;
      while ((c = accept (echo_fd, nullptr, nullptr)) >= 0)
        {
          char buf[256];
          ssize_t n;
          while ((n = read (c, buf, sizeof buf)) > 0)
            if (write (c, buf, n) != n)
              break;
          close (c);
        }
    });

    dir = g_dir_make_tmp ("muvex-proxy-XXXXXX", nullptr);
    proxy_port = test_support::free_port ();
    gchar *conf = g_build_filename (dir, "tinyproxy.conf", nullptr);
    gchar *text = g_strdup_printf ("Port %u\nListen 127.0.0.1\nTimeout 30\n"
                                   "BasicAuth tunnel s3cret\nAllow 127.0.0.1\nConnectPort %u\n"
                                   "LogLevel Critical\nMaxClients 4\n",
        proxy_port, echo_port);
    ASSERT_TRUE (g_file_set_contents (conf, text, -1, nullptr));
    g_free (text);
    const gchar *argv[] = { "/usr/bin/tinyproxy", "-d", "-c", conf, nullptr };
    ASSERT_TRUE (g_spawn_async (dir, const_cast<gchar **> (argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
        nullptr, nullptr, &pid, nullptr));
    g_free (conf);
    /* Wait until the proxy accepts connections. */
    for (int i = 0; i < 200; i++)
      {
        if (test_support::port_open (proxy_port))
          return;
        // 200 tries with 25 ms between them give the proxy about five seconds to come up.
        g_usleep (25000);
      }
    FAIL () << "tinyproxy did not start";
  }

  void
  TearDown () override
  {
    if (pid > 0)
      {
        kill (pid, SIGTERM);
        waitpid (pid, nullptr, 0);
        g_spawn_close_pid (pid);
      }
    // The shutdown comes first because it wakes the echo thread out of accept; a join before it
    // would wait for ever.
    shutdown (echo_fd, SHUT_RDWR);
    close (echo_fd);
    echo.join ();
    // The path is built again as SetUp freed it; rmdir needs the file gone first.
    gchar *conf = g_build_filename (dir, "tinyproxy.conf", nullptr);
    unlink (conf);
    g_free (conf);
    rmdir (dir);
    g_free (dir);
  }

  /* Tunnels to the echo server; returns the echoed text or the error. */
  std::string
  tunnel (const char *user, const char *password, bool async)
  {
    GSocketClient *client = g_socket_client_new ();
    GSocketConnection *conn
        = g_socket_client_connect_to_host (client, "127.0.0.1", proxy_port, nullptr, nullptr);
    g_object_unref (client);
    if (conn == nullptr)
      return "no connection";
    GProxy *proxy = new_proxy ();
    GProxyAddress *address = proxy_address ("127.0.0.1", echo_port, user, password);
    GError *error = nullptr;
    GIOStream *out;
    if (async)
      {
        Pending p;
        g_proxy_connect_async (proxy, G_IO_STREAM (conn), address, nullptr, on_done, &p);
        p.wait ();
        out = g_proxy_connect_finish (proxy, p.res, &error);
      }
    else
      out = g_proxy_connect (proxy, G_IO_STREAM (conn), address, nullptr, &error);
    std::string result;
    if (out == nullptr)
      {
        // The number is the GIO error code: 40 is PROXY_FAILED and 42 PROXY_NEED_AUTH, which the
        // expectations below spell out as text.
        result = std::string ("error ") + std::to_string (error->code) + ": " + error->message;
        g_error_free (error);
      }
    else
      {
        g_output_stream_write_all (
            g_io_stream_get_output_stream (out), "hello", 5, nullptr, nullptr, nullptr);
        char buf[6] = {};
        gsize got = 0;
        g_input_stream_read_all (g_io_stream_get_input_stream (out), buf, 5, &got, nullptr, nullptr);
        result = buf;
        g_object_unref (out);
      }
    g_object_unref (address);
    g_object_unref (proxy);
    // The echo server takes one connection at a time, so an open tunnel would hold up the next
    // one.
    g_io_stream_close (G_IO_STREAM (conn), nullptr, nullptr);
    g_object_unref (conn);
    return result;
  }

  int echo_fd = -1;
  guint16 echo_port = 0, proxy_port = 0;
  std::thread echo;
  gchar *dir = nullptr;
  GPid pid = 0;
};

TEST_F (RealProxy, TunnelsWithBasicCredentials)
{
  EXPECT_EQ ("hello", tunnel ("tunnel", "s3cret", false));
  EXPECT_EQ ("hello", tunnel ("tunnel", "s3cret", true));
  /* This proxy refuses wrong credentials with 401 rather than 407. */
  EXPECT_EQ ("error 40: HTTP proxy connection failed: 401 Unauthorized", tunnel ("tunnel", "wrong", true));
  EXPECT_EQ ("error 42: HTTP proxy authentication required", tunnel (nullptr, nullptr, false));
}

} // namespace
