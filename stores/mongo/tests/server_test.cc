// The server context on a loopback port against the library's own protocol
// engine, plus raw sockets for requests the client never sends.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "address-limit.h"
#include "log-capture.h"
#include "loopback.h"
#include "main-loop.h"
#include "resident-memory.h"
#include "xedalun/xedalun.h"

namespace {

struct Outcome {
  bool done = false;
  MongoMessageReply *reply = nullptr;
  gboolean ok = FALSE;
  GError *error = nullptr;
  ~Outcome ()
  {
    g_clear_object (&reply);
    g_clear_error (&error);
  }
};

void
on_query (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *o = static_cast<Outcome *> (data);
  o->reply = mongo_protocol_query_finish (MONGO_PROTOCOL (source), result, &o->error);
  o->done = true;
}

void
on_write (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *o = static_cast<Outcome *> (data);
  // Insert, update and delete finish alike.
  o->ok = mongo_protocol_update_finish (MONGO_PROTOCOL (source), result, &o->error);
  o->done = true;
}

class ServerTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    server_ = mongo_server_new ();
    GInetAddress *loopback = g_inet_address_new_loopback (G_SOCKET_FAMILY_IPV4);
    GSocketAddress *address = g_inet_socket_address_new (loopback, 0);
    GSocketAddress *effective = nullptr;
    ASSERT_TRUE (g_socket_listener_add_address (G_SOCKET_LISTENER (server_), address, G_SOCKET_TYPE_STREAM,
        G_SOCKET_PROTOCOL_TCP, nullptr, &effective, nullptr));
    port_ = g_inet_socket_address_get_port (G_INET_SOCKET_ADDRESS (effective));
    g_object_unref (effective);
    g_object_unref (address);
    g_object_unref (loopback);
    g_socket_service_start (G_SOCKET_SERVICE (server_));
    g_signal_connect (server_, "request-finished",
        G_CALLBACK (+[] (MongoServer *, MongoClientContext *, MongoMessage *, gpointer d) {
          (*static_cast<int *> (d))++;
        }),
        &finished_);
  }

  void
  TearDown () override
  {
    if (protocol_)
      {
        g_io_stream_close (mongo_protocol_get_io_stream (protocol_), nullptr, nullptr);
        poll_until ([] { return false; }, 50);
        g_object_unref (protocol_);
      }
    if (server_)
      drop_server ();
  }

  void
  drop_server ()
  {
    g_socket_service_stop (G_SOCKET_SERVICE (server_));
    g_socket_listener_close (G_SOCKET_LISTENER (server_));
    poll_until ([] { return false; }, 20);
    g_clear_object (&server_);
  }

  GSocketConnection *
  connect ()
  {
    GSocketClient *client = g_socket_client_new ();
    GSocketConnection *conn = g_socket_client_connect_to_host (client, "127.0.0.1", port_, nullptr, nullptr);
    g_object_unref (client);
    return conn;
  }

  void
  make_protocol ()
  {
    GSocketConnection *conn = connect ();
    ASSERT_NE (conn, nullptr);
    protocol_ = MONGO_PROTOCOL (g_object_new (MONGO_TYPE_PROTOCOL, "io-stream", conn, nullptr));
    g_object_unref (conn);
  }

  void
  query (const char *collection, Outcome *o)
  {
    MongoBson *q = mongo_bson_new_empty ();
    mongo_bson_append_int (q, "ismaster", 1);
    mongo_protocol_query_async (
        protocol_, collection, MONGO_QUERY_NONE, 0, 1, q, nullptr, nullptr, on_query, o);
    mongo_bson_unref (q);
  }

  // Opens many connections that each send only a header claiming the
  // largest message, then asks a query on another one; exits 0 when it is
  // answered within an address space far below what the headers claim.
  void
  serve_after_bare_headers ()
  {
    test_support::AddressSpaceLimit limit (1ul << 30);
    if (!limit.ok ())
      _exit (2);
    const guint32 length = GUINT32_TO_LE (MONGO_PROTOCOL_MAX_MESSAGE_SIZE);
    guint8 header[16] = { 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xd4, 0x07, 0, 0 };
    memcpy (header, &length, 4);
    std::vector<GSocketConnection *> idle;
    for (int i = 0; i < 100; i++)
      {
        GSocketConnection *conn = connect ();
        if (!conn
            || !g_output_stream_write_all (g_io_stream_get_output_stream (G_IO_STREAM (conn)), header,
                sizeof header, nullptr, nullptr, nullptr))
          _exit (3);
        idle.push_back (conn);
        poll_until ([] { return false; }, 5);
      }
    make_protocol ();
    Outcome o;
    query ("db.c", &o);
    if (!poll_until ([&] { return o.done; }) || !o.reply)
      _exit (4);
    _exit (0);
  }

  MongoServer *server_ = nullptr;
  MongoProtocol *protocol_ = nullptr;
  guint16 port_ = 0;
  int finished_ = 0;
};

std::string
first_doc_text (MongoMessageReply *reply)
{
  GList *docs = mongo_message_reply_get_documents (reply);
  if (!docs)
    return "(none)";
  gchar *t = mongo_bson_to_string (static_cast<MongoBson *> (docs->data), FALSE);
  std::string s = t;
  g_free (t);
  return s;
}

TEST_F (ServerTest, UnansweredQueriesAreDenied)
{
  make_protocol ();
  Outcome o;
  query ("db.c", &o);
  ASSERT_TRUE (poll_until ([&] { return o.done; }));
  ASSERT_NE (o.reply, nullptr) << (o.error ? o.error->message : "");
  EXPECT_EQ (mongo_message_reply_get_flags (o.reply), MONGO_REPLY_QUERY_FAILURE);
  EXPECT_EQ (mongo_message_get_request_id (MONGO_MESSAGE (o.reply)), -1);
  EXPECT_EQ (first_doc_text (o.reply), "{ \"$err\": \"Your request is denied.\", \"code\": NumberLong(0) }");
  EXPECT_EQ (finished_, 1);
}

TEST_F (ServerTest, HandlersAnswerQueriesAndSeeEachOperation)
{
  std::vector<std::string> seen;
  auto record = +[] (MongoServer *, MongoClientContext *client, MongoMessage *m, gpointer d) -> gboolean {
    static_cast<std::vector<std::string> *> (d)->push_back (G_OBJECT_TYPE_NAME (m));
    gchar *uri = mongo_client_context_get_uri (client);
    EXPECT_TRUE (uri && g_str_has_prefix (uri, "127.0.0.1:"));
    g_free (uri);
    if (MONGO_IS_MESSAGE_QUERY (m)
        && g_strcmp0 (mongo_message_query_get_command_name (MONGO_MESSAGE_QUERY (m)), "ismaster") == 0)
      {
        MongoBson *ok = mongo_bson_new_empty ();
        mongo_bson_append_boolean (ok, "ismaster", TRUE);
        mongo_message_set_reply_bson (m, MONGO_REPLY_NONE, ok);
        mongo_bson_unref (ok);
        return TRUE;
      }
    return FALSE;
  };
  for (const char *name : { "request-query", "request-update", "request-insert", "request-delete" })
    g_signal_connect (server_, name, G_CALLBACK (record), &seen);
  make_protocol ();

  Outcome q;
  query ("admin.$cmd", &q);
  ASSERT_TRUE (poll_until ([&] { return q.done; }));
  ASSERT_NE (q.reply, nullptr);
  EXPECT_EQ (mongo_message_reply_get_flags (q.reply), MONGO_REPLY_NONE);
  EXPECT_EQ (first_doc_text (q.reply), "{ \"ismaster\": true }");
  EXPECT_EQ (finished_, 1);

  // An update goes out with its getlasterror; the server's reply to the
  // latter completes it.
  Outcome u;
  MongoBson *sel = mongo_bson_new_empty (), *upd = mongo_bson_new_empty ();
  mongo_bson_append_int (upd, "x", 1);
  mongo_protocol_update_async (protocol_, "db.c", MONGO_UPDATE_UPSERT, sel, upd, nullptr, on_write, &u);
  ASSERT_TRUE (poll_until ([&] { return u.done; }));
  EXPECT_TRUE (u.ok);
  mongo_bson_unref (sel);
  mongo_bson_unref (upd);
  ASSERT_EQ (seen.size (), 3u);
  EXPECT_EQ (seen[1], "MongoMessageUpdate");
  EXPECT_EQ (seen[2], "MongoMessageQuery");
}

TEST_F (ServerTest, PausedQueriesWaitForTheApplication)
{
  struct Held {
    MongoClientContext *client = nullptr;
    MongoMessage *request = nullptr;
  } held;
  g_signal_connect (server_, "request-query",
      G_CALLBACK (+[] (MongoServer *, MongoClientContext *c, MongoMessage *m, gpointer d) -> gboolean {
        auto *h = static_cast<Held *> (d);
        _mongo_message_set_paused (m, TRUE);
        h->client = mongo_client_context_ref (c);
        h->request = MONGO_MESSAGE (g_object_ref (m));
        return TRUE;
      }),
      &held);
  make_protocol ();
  Outcome o;
  query ("db.c", &o);
  EXPECT_FALSE (poll_until ([&] { return o.done; }, 150));
  ASSERT_NE (held.request, nullptr);
  MongoBson *doc = mongo_bson_new_empty ();
  mongo_bson_append_string (doc, "late", "yes");
  mongo_message_set_reply_bson (held.request, MONGO_REPLY_NONE, doc);
  mongo_bson_unref (doc);
  mongo_client_context_write (held.client, held.request, mongo_message_get_reply (held.request));
  ASSERT_TRUE (poll_until ([&] { return o.done; }));
  ASSERT_NE (o.reply, nullptr);
  EXPECT_EQ (first_doc_text (o.reply), "{ \"late\": \"yes\" }");
  g_object_unref (held.request);
  mongo_client_context_unref (held.client);
}

TEST_F (ServerTest, BadRequestsCloseOnlyThatClient)
{
  int reads = 0;
  g_signal_connect (server_, "request-read",
      G_CALLBACK (+[] (MongoServer *, MongoClientContext *, MongoMessage *, gpointer d) -> gboolean {
        (*static_cast<int *> (d))++;
        return FALSE;
      }),
      &reads);
  struct Case {
    const char *name;
    std::vector<guint8> bytes;
  };
  const std::vector<Case> cases = {
    { "unknown operation", { 20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xd3, 0x07, 0, 0, 0, 0, 0, 0 } },
    { "length too small", { 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xd4, 0x07, 0, 0 } },
    { "length over the cap", { 0xff, 0xff, 0xff, 0x7f, 1, 0, 0, 0, 0, 0, 0, 0, 0xd4, 0x07, 0, 0 } },
    { "undecodable body", { 21, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xd4, 0x07, 0, 0, 0, 0, 0, 0, 'x' } },
  };
  for (const auto &c : cases)
    {
      GSocketConnection *conn = connect ();
      ASSERT_NE (conn, nullptr);
      GOutputStream *out = g_io_stream_get_output_stream (G_IO_STREAM (conn));
      ASSERT_TRUE (
          g_output_stream_write_all (out, c.bytes.data (), c.bytes.size (), nullptr, nullptr, nullptr));
      // The server closes the connection: our read sees the end.
      GSocket *socket = g_socket_connection_get_socket (conn);
      g_socket_set_blocking (socket, FALSE);
      gssize got = -1;
      bool closed = poll_until ([&] {
        guint8 buf[64];
        got = g_socket_receive (socket, reinterpret_cast<gchar *> (buf), sizeof buf, nullptr, nullptr);
        return got == 0;
      });
      EXPECT_TRUE (closed) << c.name;
      g_object_unref (conn);
    }
  EXPECT_EQ (reads, 0);
  // The server still serves others.
  make_protocol ();
  Outcome o;
  query ("db.c", &o);
  ASSERT_TRUE (poll_until ([&] { return o.done; }));
  EXPECT_NE (o.reply, nullptr);
}

// Headers that each claim the largest message, with no body behind them,
// cost the server only what arrived: under an address-space limit far
// below what they claim together it keeps serving.
TEST_F (ServerTest, HeadersAloneDoNotReserveTheirBodies)
{
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  EXPECT_EXIT (serve_after_bare_headers (), ::testing::ExitedWithCode (0), "");
}

// A server that goes closes the connections of its clients: they are not
// left open, and answered, behind it.
TEST_F (ServerTest, ClientsCloseWithTheirServer)
{
  make_protocol ();
  Outcome first;
  query ("admin.$cmd", &first);
  ASSERT_TRUE (poll_until ([&] { return first.done; }));
  ASSERT_NE (first.reply, nullptr);
  bool failed = false;
  g_signal_connect (protocol_, "failed",
      G_CALLBACK (+[] (MongoProtocol *, GError *, gpointer d) { *static_cast<bool *> (d) = true; }), &failed);
  drop_server ();
  EXPECT_TRUE (poll_until ([&] { return failed; }));
  g_signal_handlers_disconnect_by_data (protocol_, &failed);
}

// A client that has gone is forgotten by the server: the server's side of
// each ended connection is freed while the server keeps serving, not kept
// until the server itself goes.  Peers that close after their request and
// one that closes in the middle of a request are both forgotten.
TEST_F (ServerTest, EndedClientsAreForgotten)
{
  std::vector<GObject *> accepted;
  g_signal_connect (server_, "incoming",
      G_CALLBACK (+[] (GSocketService *, GSocketConnection *conn, GObject *, gpointer d) -> gboolean {
        auto *list = static_cast<std::vector<GObject *> *> (d);
        list->push_back (G_OBJECT (conn));
        g_object_add_weak_pointer (G_OBJECT (conn), reinterpret_cast<gpointer *> (&list->back ()));
        return FALSE;
      }),
      &accepted);
  accepted.reserve (16);
  for (int i = 0; i < 8; i++)
    {
      make_protocol ();
      Outcome o;
      query ("db.c", &o);
      ASSERT_TRUE (poll_until ([&] { return o.done; }));
      ASSERT_NE (o.reply, nullptr);
      g_io_stream_close (mongo_protocol_get_io_stream (protocol_), nullptr, nullptr);
      g_clear_object (&protocol_);
    }
  // A request cut in the middle.
  GSocketConnection *cut = connect ();
  ASSERT_NE (cut, nullptr);
  const guint8 half[] = { 40, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xd4, 0x07, 0, 0, 0, 0 };
  ASSERT_TRUE (g_output_stream_write_all (
      g_io_stream_get_output_stream (G_IO_STREAM (cut)), half, sizeof half, nullptr, nullptr, nullptr));
  ASSERT_TRUE (poll_until ([&] { return accepted.size () == 9; }));
  g_io_stream_close (G_IO_STREAM (cut), nullptr, nullptr);
  g_object_unref (cut);
  EXPECT_TRUE (poll_until ([&] {
    for (GObject *conn : accepted)
      if (conn != nullptr)
        return false;
    return true;
  }));
  g_signal_handlers_disconnect_by_data (server_, &accepted);
  for (GObject *&conn : accepted)
    if (conn != nullptr)
      g_object_remove_weak_pointer (conn, reinterpret_cast<gpointer *> (&conn));
}

// A burst of clients that all connect at once: each one's query reaches
// the server, each reply answers that client's own request, and no
// connection had to be retried, as one does when the server's queue of
// connections waiting to be accepted overflows.
struct BurstClient {
  int fd = -1;
  gint32 request_id = 0;
  std::string out;
  size_t sent = 0;
  std::string in;
  bool done = false;
  unsigned retransmits = 0;
};

// A query of { "ismaster": 1 } and, for a TEXT of some bytes, a string
// "t" of that many.
std::string
query_message (gint32 request_id, const std::string &collection = "admin.$cmd", size_t text = 0)
{
  auto le32 = [] (std::string &s, guint32 v) {
    for (int i = 0; i < 4; i++)
      s.push_back (static_cast<char> ((v >> (8 * i)) & 0xff));
  };
  std::string doc;
  le32 (doc, 19 + (text ? 4 + 3 + text + 1 : 0));
  doc += '\x10';
  doc.append ("ismaster", 9);
  le32 (doc, 1);
  if (text)
    {
      doc += '\x02';
      doc.append ("t", 2);
      le32 (doc, text + 1);
      doc.append (text, 'q');
      doc += '\0';
    }
  doc += '\0';
  std::string body;
  le32 (body, 0);
  body.append (collection.c_str (), collection.size () + 1);
  le32 (body, 0);
  le32 (body, 1);
  body += doc;
  std::string m;
  le32 (m, 16 + body.size ());
  le32 (m, static_cast<guint32> (request_id));
  le32 (m, 0);
  le32 (m, 2004);
  return m + body;
}

gint32
le32_at (const std::string &s, size_t at)
{
  guint32 v = 0;
  for (int i = 3; i >= 0; i--)
    v = (v << 8) | static_cast<guint8> (s[at + i]);
  return static_cast<gint32> (v);
}

// Connects every client at once and drives them all to their replies (or
// the end of their connection); returns how many ended before DEADLINE
// (monotonic time).
int
run_burst (std::vector<BurstClient> &clients, guint16 port, gint64 deadline)
{
  sockaddr_in addr = test_support::loopback_address (port);
  for (BurstClient &c : clients)
    {
      c.fd = socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (c.fd < 0)
        return 0;
      if (connect (c.fd, reinterpret_cast<sockaddr *> (&addr), sizeof addr) != 0 && errno != EINPROGRESS)
        return 0;
    }
  int finished = 0;
  std::vector<pollfd> fds (clients.size ());
  while (finished < static_cast<int> (clients.size ()) && g_get_monotonic_time () < deadline)
    {
      for (size_t i = 0; i < clients.size (); i++)
        {
          BurstClient &c = clients[i];
          fds[i].fd = c.done ? -1 : c.fd;
          fds[i].events = c.sent < c.out.size () ? POLLOUT : POLLIN;
          fds[i].revents = 0;
        }
      if (poll (fds.data (), fds.size (), 100) < 0 && errno != EINTR)
        break;
      for (size_t i = 0; i < clients.size (); i++)
        {
          BurstClient &c = clients[i];
          if (c.done || fds[i].revents == 0)
            continue;
          if (c.sent < c.out.size ())
            {
              ssize_t n = send (c.fd, c.out.data () + c.sent, c.out.size () - c.sent, MSG_NOSIGNAL);
              if (n > 0)
                c.sent += n;
              // A failed connection ends the client without a reply.
              else if (n < 0 && errno != EAGAIN)
                c.done = true;
            }
          else
            {
              char buf[4096];
              ssize_t n = recv (c.fd, buf, sizeof buf, 0);
              if (n > 0)
                c.in.append (buf, n);
              if (n == 0 || (n < 0 && errno != EAGAIN))
                c.done = true;
              if (c.in.size () >= 4 && c.in.size () >= static_cast<size_t> (le32_at (c.in, 0)))
                c.done = true;
            }
          if (c.done)
            {
              tcp_info info{};
              socklen_t length = sizeof info;
              if (getsockopt (c.fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0)
                c.retransmits = info.tcpi_total_retrans;
              finished++;
            }
        }
    }
  for (BurstClient &c : clients)
    if (c.fd >= 0)
      close (c.fd);
  return finished;
}

// A handler may answer a query itself with mongo_client_context_write
// rather than attach the reply: the client gets that one reply, not a
// second one from the server.
TEST_F (ServerTest, RepliesWrittenByHandlersGoOutOnce)
{
  g_signal_connect (server_, "request-query",
      G_CALLBACK (+[] (MongoServer *, MongoClientContext *c, MongoMessage *m, gpointer) -> gboolean {
        MongoBson *doc = mongo_bson_new_empty ();
        mongo_bson_append_int (doc, "id", mongo_message_get_request_id (m));
        mongo_message_set_reply_bson (m, MONGO_REPLY_NONE, doc);
        mongo_bson_unref (doc);
        mongo_client_context_write (c, m, mongo_message_get_reply (m));
        return TRUE;
      }),
      nullptr);
  int fd = socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr = test_support::loopback_address (port_);
  ASSERT_EQ (::connect (fd, reinterpret_cast<sockaddr *> (&addr), sizeof addr), 0);
  std::string in;
  // The responseTo of the next whole message from the server, or 0.
  auto next_reply = [&] () -> gint32 {
    gint32 to = 0;
    poll_until ([&] {
      char buf[4096];
      const ssize_t n = recv (fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0)
        in.append (buf, n);
      return in.size () >= 16 && in.size () >= size_t (le32_at (in, 0));
    });
    if (in.size () >= 16 && in.size () >= size_t (le32_at (in, 0)))
      {
        to = le32_at (in, 8);
        in.erase (0, le32_at (in, 0));
      }
    return to;
  };
  for (gint32 id : { 7, 8 })
    {
      const std::string q = query_message (id, "db.c");
      ASSERT_EQ (send (fd, q.data (), q.size (), MSG_NOSIGNAL), ssize_t (q.size ()));
      EXPECT_EQ (next_reply (), id);
    }
  EXPECT_EQ (finished_, 2);
  close (fd);
}

TEST_F (ServerTest, BurstsOfClientsAreAllServedWithoutRetries)
{
  const int count = 600;
  // Both ends of every connection live in this process.
  rlimit files{};
  ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &files), 0);
  if (files.rlim_cur < 3 * count && files.rlim_cur < files.rlim_max)
    {
      files.rlim_cur = MIN (files.rlim_max, static_cast<rlim_t> (4 * count));
      ASSERT_EQ (setrlimit (RLIMIT_NOFILE, &files), 0);
    }
  ASSERT_GE (files.rlim_cur, static_cast<rlim_t> (2 * count + 64));
  g_signal_connect (server_, "request-query",
      G_CALLBACK (+[] (MongoServer *, MongoClientContext *, MongoMessage *m, gpointer) -> gboolean {
        MongoBson *answer = mongo_bson_new_empty ();
        mongo_bson_append_int (answer, "id", mongo_message_get_request_id (m));
        mongo_message_set_reply_bson (m, MONGO_REPLY_NONE, answer);
        mongo_bson_unref (answer);
        return TRUE;
      }),
      nullptr);
  std::vector<BurstClient> clients (count);
  for (int i = 0; i < count; i++)
    {
      clients[i].request_id = 7000 + 13 * i;
      clients[i].out = query_message (clients[i].request_id);
    }
  std::atomic<bool> over{ false };
  int finished = 0;
  const guint16 port = port_;
  std::thread burst ([&] {
    finished = run_burst (clients, port, g_get_monotonic_time () + 30 * G_USEC_PER_SEC);
    over = true;
  });
  poll_until ([&] { return over.load (); }, 60000);
  burst.join ();
  ASSERT_EQ (finished, count);
  int retried = 0;
  for (const BurstClient &c : clients)
    {
      SCOPED_TRACE (c.request_id);
      // Header, flags, cursor, start, count, then the document.
      ASSERT_GE (c.in.size (), 36u + 5);
      ASSERT_EQ (static_cast<size_t> (le32_at (c.in, 0)), c.in.size ());
      EXPECT_EQ (le32_at (c.in, 8), c.request_id);
      EXPECT_EQ (le32_at (c.in, 12), 1);
      EXPECT_EQ (le32_at (c.in, 32), 1);
      const std::string id_element = std::string ("\x10id\0", 4);
      size_t at = c.in.find (id_element, 36);
      ASSERT_NE (at, std::string::npos);
      EXPECT_EQ (le32_at (c.in, at + 4), c.request_id);
      if (c.retransmits > 0)
        retried++;
    }
  EXPECT_EQ (retried, 0) << "connections retried by the kernel";
  EXPECT_EQ (finished_, count);
}

// A client on a thread of its own that sends COUNT queries on the
// collection "silent.c" and then reads nothing, with a receive buffer of
// RECEIVE_BUFFER bytes, until it is told to read; then it reads and checks
// each reply (its request id, answered in order, and a text of at least
// REPLY_TEXT bytes).  A server that blocks on it would hold up the test's
// main loop for good: after a generous time of not being told to read, it
// gives up and resets its connection, which ends such a block.
class SilentClient {
public:
  enum {
    SENDING,
    SILENT,
    READING,
    GAVE_UP
  };
  std::atomic<int> phase{ SENDING };
  std::atomic<int> replies_in_order{ 0 };

  SilentClient (guint16 port, int count, int receive_buffer, size_t reply_text)
      : count_ (count), reply_text_ (reply_text)
  {
    fd_ = socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = test_support::loopback_address (port);
    connected_ = fd_ >= 0
                 && setsockopt (fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer) == 0
                 && ::connect (fd_, reinterpret_cast<sockaddr *> (&addr), sizeof addr) == 0;
    if (connected_)
      thread_ = std::thread ([this] { run (); });
  }
  ~SilentClient ()
  {
    finish ();
  }
  bool
  connected () const
  {
    return connected_;
  }
  void
  start_reading ()
  {
    int expected = SILENT;
    phase.compare_exchange_strong (expected, READING);
  }
  // Ends the client, whatever it is doing, and waits for its thread.
  void
  finish ()
  {
    stop_ = true;
    {
      std::lock_guard<std::mutex> hold (lock_);
      if (!closed_ && fd_ >= 0)
        shutdown (fd_, SHUT_RDWR);
    }
    if (thread_.joinable ())
      thread_.join ();
    if (!closed_ && fd_ >= 0)
      close (fd_);
    closed_ = true;
  }

private:
  void
  run ()
  {
    std::string all;
    for (int i = 1; i <= count_; i++)
      all += query_message (i, "silent.c");
    for (size_t sent = 0; sent < all.size ();)
      {
        ssize_t n = send (fd_, all.data () + sent, all.size () - sent, MSG_NOSIGNAL);
        if (n <= 0)
          break;
        sent += static_cast<size_t> (n);
      }
    int expected = SENDING;
    phase.compare_exchange_strong (expected, SILENT);
    const gint64 deadline = g_get_monotonic_time () + 60 * G_USEC_PER_SEC;
    while (phase.load () == SILENT && !stop_ && g_get_monotonic_time () < deadline)
      g_usleep (1000);
    expected = SILENT;
    if (phase.compare_exchange_strong (expected, GAVE_UP) || phase.load () != READING)
      {
        std::lock_guard<std::mutex> hold (lock_);
        const linger reset = { 1, 0 };
        setsockopt (fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        close (fd_);
        closed_ = true;
        return;
      }
    std::string in;
    std::vector<char> buf (65536);
    const std::string id_element = std::string ("\x10id\0", 4);
    for (int next = 1; next <= count_;)
      {
        ssize_t n = recv (fd_, buf.data (), buf.size (), 0);
        if (n <= 0)
          return;
        in.append (buf.data (), static_cast<size_t> (n));
        while (in.size () >= 4 && in.size () >= static_cast<size_t> (le32_at (in, 0)))
          {
            const size_t length = static_cast<size_t> (le32_at (in, 0));
            const size_t at = in.find (id_element, 36);
            if (le32_at (in, 8) != next || at == std::string::npos || at >= length
                || le32_at (in, at + 4) != next || length < 36 + reply_text_)
              return;
            in.erase (0, length);
            replies_in_order = next++;
          }
      }
  }

  int count_;
  size_t reply_text_;
  int fd_ = -1;
  bool connected_ = false;
  std::thread thread_;
  std::mutex lock_;
  bool closed_ = false;
  std::atomic<bool> stop_{ false };
};

// A client that sends queries and never reads its socket (a small
// receive buffer, replies far larger than it) does not stall the server:
// a normal client beside it gets every one of its replies, the server
// reads no more of the silent client's requests than a bounded amount of
// unread replies allows, and once the silent client reads, it gets every
// reply it asked for, in order.
TEST_F (ServerTest, SilentClientDoesNotStallOthers)
{
  const size_t reply_text = 32 * 1024;
  const int silent_requests = 600;
  const int normal_requests = 20;
  // The kernel's share of what the server holds for the silent client is
  // fixed by these buffers (Linux doubles what it is asked for); the server's
  // own share must stay far below what the silent client asks for.
  const int server_send_buffer = 64 * 1024, client_receive_buffer = 4096;
  const size_t held_at_most = 2 * 1024 * 1024;

  struct Counts {
    int silent = 0;
    int normal = 0;
    std::string text;
  } counts;
  counts.text.assign (reply_text, 'r');
  g_signal_connect (server_, "request-query",
      G_CALLBACK (+[] (MongoServer *, MongoClientContext *, MongoMessage *m, gpointer d) -> gboolean {
        auto *c = static_cast<Counts *> (d);
        const gchar *collection = mongo_message_query_get_collection (MONGO_MESSAGE_QUERY (m));
        (g_strcmp0 (collection, "silent.c") == 0 ? c->silent : c->normal)++;
        MongoBson *answer = mongo_bson_new_empty ();
        mongo_bson_append_int (answer, "id", mongo_message_get_request_id (m));
        mongo_bson_append_string (answer, "text", c->text.c_str ());
        mongo_message_set_reply_bson (m, MONGO_REPLY_NONE, answer);
        mongo_bson_unref (answer);
        return TRUE;
      }),
      &counts);
  // The server's receive buffer takes every query of the silent client,
  // so that its sending ends while the server does not read it.
  g_signal_connect (server_, "incoming",
      G_CALLBACK (+[] (GSocketService *, GSocketConnection *conn, GObject *, gpointer d) -> gboolean {
        GSocket *socket = g_socket_connection_get_socket (conn);
        g_socket_set_option (socket, SOL_SOCKET, SO_SNDBUF, *static_cast<const int *> (d), nullptr);
        g_socket_set_option (socket, SOL_SOCKET, SO_RCVBUF, 256 * 1024, nullptr);
        return FALSE;
      }),
      const_cast<int *> (&server_send_buffer));

  SilentClient silent (port_, silent_requests, client_receive_buffer, reply_text);
  ASSERT_TRUE (silent.connected ());
  auto gave_up = [&] { return silent.phase.load () == SilentClient::GAVE_UP; };

  // The server has read enough of the silent client's queries for far
  // more replies than its socket takes.
  EXPECT_TRUE (poll_until ([&] { return counts.silent >= 8 || gave_up (); }, 60000));
  ASSERT_FALSE (gave_up ());

  // A normal client beside it gets every reply, whole.
  make_protocol ();
  std::vector<Outcome> outcomes (normal_requests);
  for (Outcome &o : outcomes)
    query ("db.c", &o);
  EXPECT_TRUE (poll_until (
      [&] {
        for (const Outcome &o : outcomes)
          if (!o.done)
            return gave_up ();
        return true;
      },
      60000));
  ASSERT_FALSE (gave_up ());
  for (const Outcome &o : outcomes)
    {
      ASSERT_TRUE (o.done);
      ASSERT_NE (o.reply, nullptr) << (o.error ? o.error->message : "");
      GList *docs = mongo_message_reply_get_documents (o.reply);
      ASSERT_NE (docs, nullptr);
      MongoBsonIter it;
      ASSERT_TRUE (mongo_bson_iter_init_find (&it, static_cast<MongoBson *> (docs->data), "text"));
      gsize length = 0;
      mongo_bson_iter_get_value_string (&it, &length);
      EXPECT_EQ (length, reply_text);
    }
  EXPECT_EQ (counts.normal, normal_requests);

  // What the server read of the silent client's requests is bounded.
  const size_t kernel = 2 * server_send_buffer + 2 * client_receive_buffer;
  EXPECT_LE (counts.silent * reply_text, held_at_most + kernel);
  EXPECT_LT (counts.silent, silent_requests);

  // Once it reads, the silent client gets every reply, in order, and the
  // server reads the rest of its requests.
  EXPECT_TRUE (poll_until ([&] { return silent.phase.load () != SilentClient::SENDING; }, 60000));
  silent.start_reading ();
  EXPECT_TRUE (
      poll_until ([&] { return silent.replies_in_order.load () == silent_requests || gave_up (); }, 60000));
  silent.finish ();
  EXPECT_EQ (silent.replies_in_order.load (), silent_requests);
  EXPECT_EQ (counts.silent, silent_requests);
  g_signal_handlers_disconnect_by_data (server_, &counts);
  g_signal_handlers_disconnect_by_data (server_, const_cast<int *> (&server_send_buffer));
}

// Whether the server has ended the connection of the client socket FD
// (closed it, or reset it for what it left unread).
bool
ended (int fd)
{
  tcp_info info{};
  socklen_t length = sizeof info;
  return getsockopt (fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 || info.tcpi_state != TCP_ESTABLISHED;
}

// Many clients that each send queries and never read: together they hold
// no more unread replies in the server than its bound (the server's own
// count of them, and loosely its resident memory, by the factor MEMORY of
// the bound); past it the connections holding the most of them are closed,
// which is logged once, and a normal client beside them is served
// throughout, every answer whole and its own.
class SilentClientsTest : public ServerTest {
protected:
  void stay_within_the_bound (size_t reply_text, int silent_requests, guint64 memory, size_t query_text = 0);
};

// Large replies: their bytes are what the server holds.
TEST_F (SilentClientsTest, LargeRepliesTogetherStayWithinTheUnreadBound)
{
  stay_within_the_bound (32 * 1024, 64, 8);
}

// Large replies to large queries: the count takes in the request each
// reply answers and the reply message attached to it, so that the memory
// behind the count stays near the bound whatever the size of either.
TEST_F (SilentClientsTest, LargeQueriesAndRepliesHoldAboutTheBound)
{
  stay_within_the_bound (32 * 1024, 64, 2, 32 * 1024);
}

// Small replies: what the server keeps with each counts beside its bytes,
// so that many of them hold no more memory than their count says.
TEST_F (SilentClientsTest, SmallRepliesTogetherStayWithinTheUnreadBound)
{
  stay_within_the_bound (16, 20000, 3);
}

void
SilentClientsTest::stay_within_the_bound (
    size_t reply_text, int silent_requests, guint64 memory, size_t query_text)
{
  const guint64 bound = 8 * 1024 * 1024;
  const int silent_count = 200, normal_requests = 40;
  LogCapture log ("mongo", G_LOG_LEVEL_WARNING);
  g_object_set (server_, "max-unread-bytes", bound, nullptr);

  struct State {
    MongoServer *server;
    std::string text;
    std::set<std::string> silent_seen;
    guint64 most_unread = 0;
    void
    sample ()
    {
      guint64 unread = 0;
      g_object_get (server, "unread-bytes", &unread, nullptr);
      most_unread = MAX (most_unread, unread);
    }
  } state{ server_, std::string (reply_text, 'r'), {}, 0 };
  // Each query is answered with its "n" (or its request id) and the text.
  g_signal_connect (server_, "request-query",
      G_CALLBACK (+[] (MongoServer *, MongoClientContext *client, MongoMessage *m, gpointer d) -> gboolean {
        auto *st = static_cast<State *> (d);
        st->sample ();
        MongoMessageQuery *q = MONGO_MESSAGE_QUERY (m);
        MongoBson *answer = mongo_bson_new_empty ();
        MongoBsonIter it;
        if (g_strcmp0 (mongo_message_query_get_collection (q), "silent.c") == 0)
          {
            gchar *uri = mongo_client_context_get_uri (client);
            st->silent_seen.insert (uri ? uri : "");
            g_free (uri);
            mongo_bson_append_int (answer, "n", mongo_message_get_request_id (m));
          }
        else if (mongo_bson_iter_init_find (&it, mongo_message_query_get_query (q), "n"))
          mongo_bson_append_int (answer, "n", mongo_bson_iter_get_value_int (&it));
        mongo_bson_append_string (answer, "text", st->text.c_str ());
        mongo_message_set_reply_bson (m, MONGO_REPLY_NONE, answer);
        mongo_bson_unref (answer);
        return TRUE;
      }),
      &state);

  // The kernel's share of each silent client's replies stays small, so
  // that most of what they ask for falls to the server.
  const int server_send_buffer = 64 * 1024;
  g_signal_connect (server_, "incoming",
      G_CALLBACK (+[] (GSocketService *, GSocketConnection *conn, GObject *, gpointer d) -> gboolean {
        GSocket *socket = g_socket_connection_get_socket (conn);
        g_socket_set_option (socket, SOL_SOCKET, SO_SNDBUF, *static_cast<const int *> (d), nullptr);
        return FALSE;
      }),
      const_cast<int *> (&server_send_buffer));

  const guint64 resident_before = test_support::resident_bytes ();
  guint64 resident_most = resident_before;
  auto sample = [&] {
    state.sample ();
    resident_most = MAX (resident_most, test_support::resident_bytes ());
  };

  std::string requests;
  for (int i = 1; i <= silent_requests; i++)
    requests += query_message (i, "silent.c", query_text);
  std::vector<int> silent;
  sockaddr_in addr = test_support::loopback_address (port_);
  for (int i = 0; i < silent_count; i++)
    {
      int fd = socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      ASSERT_GE (fd, 0) << g_strerror (errno);
      silent.push_back (fd);
      const int receive_buffer = 4096;
      ASSERT_EQ (setsockopt (fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer), 0);
      ASSERT_EQ (::connect (fd, reinterpret_cast<sockaddr *> (&addr), sizeof addr), 0) << g_strerror (errno);
      // As much as the kernel takes now: a server that stops reading the
      // client leaves the rest unsent.
      ASSERT_GT (send (fd, requests.data (), requests.size (), MSG_NOSIGNAL | MSG_DONTWAIT), 0)
          << g_strerror (errno);
    }
  auto ended_count = [&] {
    int n = 0;
    for (int fd : silent)
      n += ended (fd);
    return n;
  };

  // The server reads from every silent client; together they ask for far
  // more replies than the bound.
  EXPECT_TRUE (poll_until (
      [&] {
        sample ();
        return state.silent_seen.size () == size_t (silent_count);
      },
      60000))
      << state.silent_seen.size () << " silent clients read";

  // A normal client beside them gets every answer, its own and whole.
  make_protocol ();
  std::vector<Outcome> outcomes (normal_requests);
  for (int i = 0; i < normal_requests; i++)
    {
      MongoBson *q = mongo_bson_new_empty ();
      mongo_bson_append_int (q, "n", 1000 + i);
      mongo_protocol_query_async (
          protocol_, "db.c", MONGO_QUERY_NONE, 0, 1, q, nullptr, nullptr, on_query, &outcomes[i]);
      mongo_bson_unref (q);
    }
  EXPECT_TRUE (poll_until (
      [&] {
        sample ();
        for (const Outcome &o : outcomes)
          if (!o.done)
            return false;
        return true;
      },
      60000));
  for (int i = 0; i < normal_requests; i++)
    {
      SCOPED_TRACE (i);
      const Outcome &o = outcomes[i];
      ASSERT_TRUE (o.done);
      ASSERT_NE (o.reply, nullptr) << (o.error ? o.error->message : "");
      GList *docs = mongo_message_reply_get_documents (o.reply);
      ASSERT_NE (docs, nullptr);
      MongoBsonIter it;
      ASSERT_TRUE (mongo_bson_iter_init_find (&it, static_cast<MongoBson *> (docs->data), "n"));
      EXPECT_EQ (mongo_bson_iter_get_value_int (&it), 1000 + i);
      ASSERT_TRUE (mongo_bson_iter_init_find (&it, static_cast<MongoBson *> (docs->data), "text"));
      gsize length = 0;
      mongo_bson_iter_get_value_string (&it, &length);
      EXPECT_EQ (length, reply_text);
    }

  // Silent clients were closed for it, and that was said once.
  EXPECT_TRUE (poll_until ([&] { return ended_count () > 1; }, 60000)) << ended_count ();
  sample ();
  EXPECT_LE (state.most_unread, bound);
  int warned = 0;
  for (const std::string &line : log.lines)
    warned += line.find ("unread") != std::string::npos;
  EXPECT_EQ (warned, 1) << (log.lines.empty () ? "" : log.lines.front ());
  EXPECT_EQ (log.lines.size (), 1u);
  // A loose check of the memory that stands behind the count: what the
  // silent clients ask for is many times the bound.
  EXPECT_LT (resident_most - resident_before, memory * bound) << resident_most - resident_before;

  for (int fd : silent)
    close (fd);
  g_signal_handlers_disconnect_by_data (server_, &state);
  g_signal_handlers_disconnect_by_data (server_, const_cast<int *> (&server_send_buffer));
}

} // namespace
