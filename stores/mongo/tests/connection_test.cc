// Connections and the manager: connection strings, candidates and back-off,
// and whole requests through the library's own server on loopback ports.
#include <gtest/gtest.h>
#include <string.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "xedalun/xedalun.h"

#include "loopback.h"
#include "main-loop.h"
#include "log-guard.h"

namespace {

// Copies a null-terminated string vector into a std::vector and frees it with g_strfreev, so the
// caller gives up V. V itself must not be null, since the loop reads its first entry at once; a
// vector without entries gives an empty result.
std::vector<std::string>
strings (gchar **v)
{
  std::vector<std::string> out;
  for (gchar **p = v; *p; p++)
    out.push_back (*p);
  g_strfreev (v);
  return out;
}

// Reads the seeds through the connection's manager. The manager pointer is only borrowed here,
// while the vector it hands out is freed by strings().
std::vector<std::string>
seeds_of (MongoConnection *c)
{
  return strings (mongo_manager_get_seeds (mongo_connection_get_manager (c)));
}

using Strings = std::vector<std::string>;

TEST (Manager, CandidatesThenGrowingDelays)
{
  // "a" is added twice below and is expected once in the list, at the place where it first came.
  MongoManager *m = mongo_manager_new ();
  for (const char *s : { "a", "b", "c", "a" })
    mongo_manager_add_seed (m, s);
  EXPECT_EQ (strings (mongo_manager_get_seeds (m)), (Strings{ "a", "b", "c" }));
  guint previous = 0;
  // One round takes the three candidates and then a null that carries a delay. With a first delay
  // of 200 the doubling gives 400, 800 and so on to 51200 in round 8 and the cap of 60000 in round
  // 9, so twelve rounds reach the cap from the smallest start too.
  for (int round = 0; round < 12; round++)
    {
      for (const char *s : { "a", "b", "c" })
        EXPECT_STREQ (mongo_manager_next (m, nullptr), s);
      // A null candidate means that the list is used up, and the delay says how long to wait. The
      // call after it begins again with the first candidate, which the next round relies on.
      guint delay = 0;
      EXPECT_EQ (mongo_manager_next (m, &delay), nullptr);
      if (round == 0)
        EXPECT_TRUE (delay >= 200 && delay < 1000) << delay;
      else
        EXPECT_EQ (delay, std::min (previous * 2, 60000u));
      previous = delay;
    }
  EXPECT_EQ (previous, 60000u);
  // After the rounds above the next delay would be 60000. The reset brings it back below 1000,
  // which is checked once the changed list has been walked.
  mongo_manager_reset_delay (m);
  mongo_manager_add_host (m, "h");
  // Removing a seed closes the gap, and hosts come after the seeds whatever the order of the
  // calls: "a", "c", then "h".
  mongo_manager_remove_seed (m, "b");
  for (const char *s : { "a", "c", "h" })
    EXPECT_STREQ (mongo_manager_next (m, nullptr), s);
  guint delay = 0;
  EXPECT_EQ (mongo_manager_next (m, &delay), nullptr);
  EXPECT_LT (delay, 1000u);
  mongo_manager_clear_hosts (m);
  EXPECT_TRUE (strings (mongo_manager_get_hosts (m)).empty ());
  // A host removed or cleared may come again; a long list keeps each host
  // once, in the order it first came.
  mongo_manager_add_host (m, "h");
  mongo_manager_remove_host (m, "h");
  mongo_manager_add_host (m, "h");
  EXPECT_EQ (strings (mongo_manager_get_hosts (m)), (Strings{ "h" }));
  mongo_manager_clear_hosts (m);
  // The size matters: if each add scanned the list for duplicates, the first pass alone would need
  // about 80000 * 80000 / 2, or 3.2 billion, string comparisons.
  Strings many;
  for (int i = 0; i < 80000; i++)
    many.push_back ("host" + std::to_string (i) + ":27017");
  // The second pass adds nothing but duplicates, so the list must still equal MANY in content and
  // order.
  for (int pass = 0; pass < 2; pass++)
    for (const std::string &h : many)
      mongo_manager_add_host (m, h.c_str ());
  EXPECT_EQ (strings (mongo_manager_get_hosts (m)), many);
  mongo_manager_unref (m);
}

TEST (Connection, ConnectionStrings)
{
  // Expected: the refused connection strings are warned about.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "uri");
  // A connection made without a string starts with the default seed and knows no hosts, because
  // hosts are learned from servers' answers.
  MongoConnection *c = mongo_connection_new ();
  EXPECT_EQ (seeds_of (c), (Strings{ "127.0.0.1:27017" }));
  EXPECT_TRUE (strings (mongo_manager_get_hosts (mongo_connection_get_manager (c))).empty ());
  g_object_unref (c);

  // One connection string with the state expected after parsing it. A null replica_set means that
  // none was set, which EXPECT_STREQ compares as a null pointer.
  struct Case {
    const char *uri;
    Strings seeds;
    const char *replica_set;
    bool slave_okay;
  };
  // A port is accepted after the last host and belongs to that host alone: "a,b:27018" gives "a"
  // and "b:27018". Option names match in either case and values are lower-cased, so "RS0" becomes
  // "rs0". A slaveok of "no" still counts as true, "false" does not, and an option without "="
  // makes the valid one before it ineffective too.
  const Case cases[] = {
    { "mongodb://a,b:27018/", { "a:27018", "b:27018" }, nullptr, false },
    { "mongodb://a/", { "a" }, nullptr, false },
    { "mongodb://[::1]:27018/", { "[::1]:27018" }, nullptr, false },
    { "mongodb://h/?replicaSet=RS0&slaveOk=true", { "h" }, "rs0", true },
    { "mongodb://h/?slaveok=no", { "h" }, nullptr, true },
    { "mongodb://h/?slaveok=false", { "h" }, nullptr, false },
    { "mongodb://h/?slaveok=true&odd", { "h" }, nullptr, false },
    // An escaped separator stays inside its value.
    { "mongodb://h/?replicaSet=a%26b%3Dc&slaveOk=true", { "h" }, "a&b=c", true },
    // Refused strings leave the default seed.
    { "mongodb://a:1,b:2/", { "127.0.0.1:27017" }, nullptr, false },
    { "mongodb:///", { "127.0.0.1:27017" }, nullptr, false },
    { "mongodb://:27017/", { "127.0.0.1:27017" }, nullptr, false },
    { "mongodb://h,/", { "127.0.0.1:27017" }, nullptr, false },
    { "http://a/", { "127.0.0.1:27017" }, nullptr, false },
  };
  // The same four checks run for accepted and refused strings: a refused one still yields a usable
  // connection object, which has to be released like the others.
  for (const auto &k : cases)
    {
      c = mongo_connection_new_from_uri (k.uri);
      EXPECT_EQ (seeds_of (c), k.seeds) << k.uri;
      EXPECT_STREQ (mongo_connection_get_replica_set (c), k.replica_set) << k.uri;
      EXPECT_EQ (static_cast<bool> (mongo_connection_get_slave_okay (c)), k.slave_okay) << k.uri;
      g_object_unref (c);
    }
}

// One server on a loopback port with a script for its "ismaster" answer.
// Appends TEXT under KEY followed by one byte that is not UTF-8, as a
// server may pass on a text it never checked.
void
append_with_bad_byte (MongoBson *doc, const char *key, const std::string &text)
{
  // The extra "X" reserves one byte, so the lengths that the document stores already count it when
  // its value is changed below.
  mongo_bson_append_string (doc, key, (text + "X").c_str ());
  // The search runs backwards because TEXT may contain an "X" of its own. After the reserved byte
  // come only the terminators of the string and of the document, so the last "X" is the right one.
  // The byte 0xff occurs nowhere in valid UTF-8.
  guint8 *x = static_cast<guint8 *> (memrchr (doc->data, 'X', doc->len));
  *x = 0xff;
}

// The fields are read anew for each request, so a test may change them between two requests. The
// handler runs from the main loop, which the tests turn with poll_until; nothing is answered while
// a test does not poll.
struct Server {
  MongoServer *server = nullptr;
  guint16 port = 0;
  bool is_master = true;
  // Sent as the "primary" of an ismaster answer; when empty, the key is left out.
  std::string primary;
  bool bad_bytes = false; // texts of the answers end in a byte that is not UTF-8
  std::string set_name;   // the replica set it answers it belongs to, if any
  // Flags of the requests that reached the last branch of on_query, in order of arrival. An empty
  // list shows that the server was asked nothing but ismaster or "broken", provided that
  // hold_queries is off.
  std::vector<guint32> query_flags;
  bool hold_queries = false; // answers only the connection's own question
  int held = 0;              // the queries it left unanswered

  // False when the address could not be bound, for instance on a host without IPv6; port is then 0
  // and must not be used.
  bool listening = false;

  explicit Server (GSocketFamily family = G_SOCKET_FAMILY_IPV4)
  {
    server = mongo_server_new ();
    GInetAddress *loopback = g_inet_address_new_loopback (family);
    // Port 0 lets the system choose a free port, so several servers can run side by side. The port
    // chosen comes back through the effective address.
    GSocketAddress *address = g_inet_socket_address_new (loopback, 0);
    GSocketAddress *effective = nullptr;
    listening = g_socket_listener_add_address (G_SOCKET_LISTENER (server), address, G_SOCKET_TYPE_STREAM,
        G_SOCKET_PROTOCOL_TCP, nullptr, &effective, nullptr);
    // The effective address stays null when listening failed, hence the check here and
    // g_clear_object below, which accepts null.
    if (effective)
      port = g_inet_socket_address_get_port (G_INET_SOCKET_ADDRESS (effective));
    g_clear_object (&effective);
    g_object_unref (address);
    g_object_unref (loopback);
    // The handler gets this object's address, so a Server must stay where it was constructed for
    // as long as requests can arrive.
    g_signal_connect (server, "request-query", G_CALLBACK (on_query), this);
    g_socket_service_start (G_SOCKET_SERVICE (server));
  }
  // Tests drop their connection before the Server goes out of scope, so the client side has gone
  // by the time the service stops and the listener closes.
  ~Server ()
  {
    g_socket_service_stop (G_SOCKET_SERVICE (server));
    g_socket_listener_close (G_SOCKET_LISTENER (server));
    g_object_unref (server);
  }
  // Gives the IPv4 form only; a test that listens on IPv6 has to write its address itself.
  std::string
  address () const
  {
    return "127.0.0.1:" + std::to_string (port);
  }

  // Scripts the answers by command name. A plain query has no command name, which g_strcmp0
  // accepts as null, and ends in the last branch together with commands that have no answer of
  // their own here, such as "ping".
  static gboolean
  on_query (MongoServer *, MongoClientContext *, MongoMessage *m, gpointer d)
  {
    auto *self = static_cast<Server *> (d);
    auto *q = MONGO_MESSAGE_QUERY (m);
    const gchar *command = mongo_message_query_get_command_name (q);
    // The ismaster question is still answered while queries are held. Without that the connection
    // would not accept the server, and no query would arrive to be held.
    if (self->hold_queries && g_strcmp0 (command, "ismaster") != 0)
      {
        // Pausing the message leaves it without an answer while its client stays connected, so a
        // test can cancel a query that has really been sent.
        _mongo_message_set_paused (m, TRUE);
        self->held++;
        return TRUE;
      }
    MongoBson *doc = mongo_bson_new_empty ();
    if (g_strcmp0 (command, "ismaster") == 0)
      {
        mongo_bson_append_boolean (doc, "ismaster", self->is_master);
        if (!self->set_name.empty ())
          mongo_bson_append_string (doc, "setName", self->set_name.c_str ());
        if (!self->primary.empty () && self->bad_bytes)
          append_with_bad_byte (doc, "primary", self->primary);
        else if (!self->primary.empty ())
          mongo_bson_append_string (doc, "primary", self->primary.c_str ());
        mongo_bson_append_double (doc, "ok", 1.0);
      }
    else if (g_strcmp0 (command, "broken") == 0)
      {
        // The command fails by its "ok" of 0 inside an ordinary reply; no failure flag is set on
        // the message.
        mongo_bson_append_double (doc, "ok", 0.0);
        if (self->bad_bytes)
          append_with_bad_byte (doc, "errmsg", "no such command");
        else
          mongo_bson_append_string (doc, "errmsg", "no such command");
      }
    else
      {
        // The answer names the port, which lets served_by tell which of several servers took the
        // query. It carries no "ok" field.
        self->query_flags.push_back (mongo_message_query_get_flags (q));
        mongo_bson_append_string (doc, "served", std::to_string (self->port).c_str ());
      }
    mongo_message_set_reply_bson (m, MONGO_REPLY_NONE, doc);
    mongo_bson_unref (doc);
    return TRUE;
  }
};

// Receives the result of one asynchronous call and owns it. The callback writes through a plain
// pointer, so an Outcome has to live until the call completes, and copying one would release its
// contents twice.
struct Outcome {
  bool done = false;
  MongoMessageReply *reply = nullptr;
  GError *error = nullptr;
  ~Outcome ()
  {
    g_clear_object (&reply);
    g_clear_error (&error);
  }
};

// Asks for one document of db.c; the answer lands in the outcome.
void
query_into (MongoConnection *c, MongoBson *q, Outcome *o)
{
  mongo_connection_query_async (
      c, "db.c", MONGO_QUERY_NONE, 0, 1, q, nullptr, nullptr,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        // DONE is set last because the tests poll for it and then read the reply and the error.
        auto *o = static_cast<Outcome *> (d);
        o->reply = mongo_connection_query_finish (MONGO_CONNECTION (s), r, &o->error);
        o->done = true;
      },
      o);
}

// Returns the port text that Server put in its answer, or an empty string when the reply has no
// documents or the first one lacks "served". The text is copied into the result before the caller
// can release the reply.
std::string
served_by (MongoMessageReply *reply)
{
  GList *docs = mongo_message_reply_get_documents (reply);
  MongoBsonIter it;
  if (!docs || !mongo_bson_iter_init_find (&it, static_cast<MongoBson *> (docs->data), "served"))
    return "";
  return mongo_bson_iter_get_value_string (&it, nullptr);
}

// Gives up the caller's reference. The predicate is never true, so poll_until turns the loop until
// its limit of 50 runs out.
void
drop_connection (MongoConnection *c)
{
  // Let pending completions and protocol reads run, then release.
  poll_until ([] { return false; }, 50);
  g_object_unref (c);
}

TEST (Connection, QueriesAreQueuedUntilAServerIsAccepted)
{
  Server secondary, primary;
  // The single seed is a server that is no primary but names one, so the connection must follow
  // the answer to get the query served.
  secondary.is_master = false;
  secondary.primary = primary.address ();
  std::string uri = "mongodb://" + secondary.address () + "/?slaveOk=true";
  MongoConnection *c = mongo_connection_new_from_uri (uri.c_str ());
  MongoBson *q = mongo_bson_new_empty ();
  Outcome o;
  query_into (c, q, &o);
  // The loop has not run since the query was made, so the query is still queued. It keeps the
  // slave-okay flag it took when it was made, while the connection, no longer content with a
  // secondary, goes on to the primary.
  mongo_connection_set_slave_okay (c, FALSE);
  ASSERT_TRUE (poll_until ([&] { return o.done; }));
  ASSERT_NE (o.reply, nullptr) << (o.error ? o.error->message : "");
  // The secondary named its primary, which served the query.
  EXPECT_EQ (served_by (o.reply), std::to_string (primary.port));
  ASSERT_EQ (primary.query_flags.size (), 1u);
  EXPECT_EQ (primary.query_flags[0], static_cast<guint32> (MONGO_QUERY_SLAVE_OK));
  EXPECT_TRUE (secondary.query_flags.empty ());
  // The primary's address was learned from an answer, so it stands among the hosts; the seeds hold
  // the secondary given in the string.
  EXPECT_EQ (
      strings (mongo_manager_get_hosts (mongo_connection_get_manager (c))), (Strings{ primary.address () }));
  mongo_bson_unref (q);
  drop_connection (c);
}

TEST (Connection, CommandsReportFailures)
{
  Server server;
  std::string uri = "mongodb://" + server.address () + "/";
  MongoConnection *c = mongo_connection_new_from_uri (uri.c_str ());
  // Shared by both commands below. The plus sign turns the lambda into a function pointer, which
  // it can become because it captures nothing; the Outcome travels as user data.
  auto done = +[] (GObject *s, GAsyncResult *r, gpointer d) {
    auto *o = static_cast<Outcome *> (d);
    o->reply = mongo_connection_command_finish (MONGO_CONNECTION (s), r, &o->error);
    o->done = true;
  };
  // The first key of the document is the command's name, and "broken" selects the failing branch
  // of Server::on_query.
  MongoBson *broken = mongo_bson_new_empty ();
  mongo_bson_append_int (broken, "broken", 1);
  Outcome bad;
  mongo_connection_command_async (c, "db", broken, nullptr, done, &bad);
  ASSERT_TRUE (poll_until ([&] { return bad.done; }));
  // A failed command must give an error and no reply, even though the server did send a document.
  // The message is a fixed prefix followed by the document's "errmsg".
  EXPECT_EQ (bad.reply, nullptr);
  ASSERT_NE (bad.error, nullptr);
  EXPECT_TRUE (g_error_matches (bad.error, MONGO_CONNECTION_ERROR, MONGO_CONNECTION_ERROR_COMMAND_FAILED));
  EXPECT_STREQ (bad.error->message, "Command failed: no such command");

  // The answer to "ping" has a "served" field and no "ok". The command must still succeed, so a
  // missing "ok" is not taken for a failure.
  MongoBson *ping = mongo_bson_new_empty ();
  mongo_bson_append_int (ping, "ping", 1);
  Outcome good;
  mongo_connection_command_async (c, "db", ping, nullptr, done, &good);
  ASSERT_TRUE (poll_until ([&] { return good.done; }));
  EXPECT_NE (good.reply, nullptr);

  // Server connects no handler for inserts; the insert is nevertheless expected to complete with
  // success.
  Outcome ins;
  MongoBson *doc = mongo_bson_new ();
  mongo_connection_insert_async (
      c, "db.c", MONGO_INSERT_NONE, &doc, 1, nullptr,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        auto *o = static_cast<Outcome *> (d);
        EXPECT_TRUE (mongo_connection_insert_finish (MONGO_CONNECTION (s), r, &o->error));
        o->done = true;
      },
      &ins);
  ASSERT_TRUE (poll_until ([&] { return ins.done; }));
  mongo_bson_unref (doc);
  mongo_bson_unref (broken);
  mongo_bson_unref (ping);
  drop_connection (c);
}

// A text of an answer with a byte that is not UTF-8 is read as its part
// before that byte, as the library's documents read it: the primary a
// secondary names is reached, and a command's failure names its message.
TEST (Connection, AnswersAreReadUpToTheirFirstBadByte)
{
  Server secondary, primary;
  secondary.is_master = false;
  secondary.bad_bytes = true;
  secondary.primary = primary.address ();
  std::string uri = "mongodb://" + secondary.address () + "/";
  MongoConnection *c = mongo_connection_new_from_uri (uri.c_str ());
  MongoBson *q = mongo_bson_new_empty ();
  Outcome o;
  query_into (c, q, &o);
  ASSERT_TRUE (poll_until ([&] { return o.done; }));
  ASSERT_NE (o.reply, nullptr) << (o.error ? o.error->message : "");
  EXPECT_EQ (served_by (o.reply), std::to_string (primary.port));
  EXPECT_EQ (
      strings (mongo_manager_get_hosts (mongo_connection_get_manager (c))), (Strings{ primary.address () }));

  // Switched on after the first query, so that now the primary's "errmsg" ends in the bad byte.
  // The expected message stops right before it.
  primary.bad_bytes = true;
  MongoBson *broken = mongo_bson_new_empty ();
  mongo_bson_append_int (broken, "broken", 1);
  Outcome bad;
  mongo_connection_command_async (
      c, "db", broken, nullptr,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        auto *o = static_cast<Outcome *> (d);
        o->reply = mongo_connection_command_finish (MONGO_CONNECTION (s), r, &o->error);
        o->done = true;
      },
      &bad);
  ASSERT_TRUE (poll_until ([&] { return bad.done; }));
  ASSERT_NE (bad.error, nullptr);
  EXPECT_STREQ (bad.error->message, "Command failed: no such command");
  mongo_bson_unref (broken);
  mongo_bson_unref (q);
  drop_connection (c);
}

// A connection string's options are read lower-cased, so the replica-set
// name it gives is matched with the servers' names whatever their case: a
// member of another set is passed over, one of the named set serves.
TEST (Connection, ReplicaSetNamesMatchWhateverTheirCase)
{
  Server stranger, member;
  // The stranger is a primary like the member, and it comes first in the seeds, so its set name is
  // the one reason to pass it over.
  stranger.set_name = "Other";
  member.set_name = "RS0";
  std::string uri = "mongodb://" + stranger.address () + "/?replicaSet=RS0";
  MongoConnection *c = mongo_connection_new_from_uri (uri.c_str ());
  // The second server is added by hand because a connection string takes a port after its last
  // host only, and these two servers have different ports.
  mongo_manager_add_seed (mongo_connection_get_manager (c), member.address ().c_str ());
  MongoBson *q = mongo_bson_new_empty ();
  Outcome o;
  query_into (c, q, &o);
  ASSERT_TRUE (poll_until ([&] { return o.done; }));
  ASSERT_NE (o.reply, nullptr) << (o.error ? o.error->message : "");
  EXPECT_EQ (served_by (o.reply), std::to_string (member.port));
  EXPECT_TRUE (stranger.query_flags.empty ());
  mongo_bson_unref (q);
  drop_connection (c);
}

// A server written as an IPv6 address literal is reached.
TEST (Connection, Ipv6LiteralsAreReached)
{
  Server server (G_SOCKET_FAMILY_IPV6);
  // Checked before the port is used, which is 0 when listening failed.
  if (!server.listening)
    GTEST_SKIP () << "this host has no IPv6 loopback address";
  // The brackets separate the colons of the address from the one before the port.
  std::string uri = "mongodb://[::1]:" + std::to_string (server.port) + "/";
  MongoConnection *c = mongo_connection_new_from_uri (uri.c_str ());
  MongoBson *q = mongo_bson_new_empty ();
  Outcome o;
  query_into (c, q, &o);
  ASSERT_TRUE (poll_until ([&] { return o.done; }));
  ASSERT_NE (o.reply, nullptr) << (o.error ? o.error->message : "");
  EXPECT_EQ (served_by (o.reply), std::to_string (server.port));
  mongo_bson_unref (q);
  drop_connection (c);
}

// A server on a loopback port that reads what each client sends and
// answers the first bytes of each connection with ANSWER (nothing when it
// is empty), one client after the other.
class FakePeer {
public:
  // The socket is bound and listening before the thread starts, so a client can connect as soon as
  // the constructor returns. getsockname then tells which port the system chose for port 0.
  explicit FakePeer (std::string answer) : answer_ (std::move (answer))
  {
    listener_ = socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = test_support::loopback_address (0);
    bind (listener_, reinterpret_cast<sockaddr *> (&a), sizeof a);
    listen (listener_, 8);
    socklen_t len = sizeof a;
    getsockname (listener_, reinterpret_cast<sockaddr *> (&a), &len);
    port = ntohs (a.sin_port);
    thread_ = std::thread ([this] { serve (); });
  }
  // The thread may be blocked in accept or in read. Shutting the listener down ends the first and
  // shutting the client down ends the second. The listener is closed after the join, so the thread
  // does not use a descriptor number that has been closed and given out again.
  ~FakePeer ()
  {
    stopping_ = true;
    shutdown (listener_, SHUT_RDWR);
    const int c = client_.exchange (-1);
    if (c >= 0)
      shutdown (c, SHUT_RDWR);
    thread_.join ();
    close (listener_);
  }
  std::string
  uri () const
  {
    return "mongodb://127.0.0.1:" + std::to_string (port) + "/";
  }
  int port;
  // Counted on the server's thread and polled by the test, hence atomic. A value above zero proves
  // that the connection's first question has left it.
  std::atomic<size_t> received{ 0 };

private:
  // Serves one client until it hangs up, then accepts the next. Reading goes on after the answer,
  // so the client is faced with the bytes it got and not with a closed socket.
  void
  serve ()
  {
    while (!stopping_)
      {
        const int c = accept (listener_, nullptr, nullptr);
        if (c < 0)
          return;
        client_ = c;
        char buf[4096];
        // An empty answer counts as already given, which makes the peer silent.
        bool answered = answer_.empty ();
        ssize_t n;
        while ((n = read (c, buf, sizeof buf)) > 0)
          {
            received += n;
            // MSG_NOSIGNAL makes a send to a client that has gone return -1 instead of raising
            // SIGPIPE, which would end the test program.
            if (!answered)
              answered = send (c, answer_.data (), answer_.size (), MSG_NOSIGNAL) >= 0;
          }
        // Withdrawn before the close, so a destructor that looks from here on finds -1 and leaves
        // the descriptor alone.
        client_.exchange (-1);
        close (c);
      }
  }
  std::string answer_;
  int listener_;
  std::atomic<int> client_{ -1 };
  std::atomic<bool> stopping_{ false };
  std::thread thread_;
};

// Counts completions as well, since DONE alone cannot show that a callback ran twice.
struct Counted : Outcome {
  int calls = 0;
};

void
query_cancellable (MongoConnection *c, MongoBson *q, GCancellable *cancellable, Counted *o)
{
  mongo_connection_query_async (
      c, "db.c", MONGO_QUERY_NONE, 0, 1, q, nullptr, cancellable,
      +[] (GObject *s, GAsyncResult *r, gpointer d) {
        auto *o = static_cast<Counted *> (d);
        // A second completion would find the first result still here. It is released first, both
        // to keep it from leaking and because a GError must be null before it is set.
        g_clear_object (&o->reply);
        g_clear_error (&o->error);
        o->reply = mongo_connection_query_finish (MONGO_CONNECTION (s), r, &o->error);
        o->calls++;
        o->done = true;
      },
      o);
}

// A cancel completes a query at once with G_IO_ERROR_CANCELLED, whether it
// waits for a server that never answers its first question, was sent to
// one that never answers it, or was cancelled before it started; a query
// answered before the cancel completes only once, with its answer.
TEST (Connection, CancelledQueriesCompleteAtOnce)
{
  MongoBson *q = mongo_bson_new_empty ();
  {
    FakePeer silent ("");
    MongoConnection *c = mongo_connection_new_from_uri (silent.uri ().c_str ());
    GCancellable *cancellable = g_cancellable_new ();
    Counted o;
    query_cancellable (c, q, cancellable, &o);
    // Waiting for the first bytes places the cancel after the ismaster question was sent and
    // before an answer, while the query is still queued.
    ASSERT_TRUE (poll_until ([&] { return silent.received > 0; }));
    g_cancellable_cancel (cancellable);
    ASSERT_TRUE (poll_until ([&] { return o.done; }));
    EXPECT_TRUE (g_error_matches (o.error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        << (o.error ? o.error->message : "");
    EXPECT_EQ (o.reply, nullptr);
    g_object_unref (cancellable);
    drop_connection (c);
  }
  {
    Server server;
    server.hold_queries = true;
    MongoConnection *c = mongo_connection_new_from_uri (("mongodb://" + server.address () + "/").c_str ());
    GCancellable *cancellable = g_cancellable_new ();
    Counted o;
    query_cancellable (c, q, cancellable, &o);
    // Here the server has been accepted and holds the query, so the cancel meets a request already
    // on the wire.
    ASSERT_TRUE (poll_until ([&] { return server.held > 0; }));
    g_cancellable_cancel (cancellable);
    ASSERT_TRUE (poll_until ([&] { return o.done; }));
    EXPECT_TRUE (g_error_matches (o.error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        << (o.error ? o.error->message : "");

    // The connection is now established and its query would be sent straight away; a cancellable
    // that is already cancelled must complete it all the same.
    GCancellable *early = g_cancellable_new ();
    g_cancellable_cancel (early);
    Counted before;
    query_cancellable (c, q, early, &before);
    ASSERT_TRUE (poll_until ([&] { return before.done; }));
    EXPECT_TRUE (g_error_matches (before.error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
    g_object_unref (early);
    g_object_unref (cancellable);
    drop_connection (c);
  }
  {
    Server server;
    MongoConnection *c = mongo_connection_new_from_uri (("mongodb://" + server.address () + "/").c_str ());
    GCancellable *cancellable = g_cancellable_new ();
    Counted o;
    query_cancellable (c, q, cancellable, &o);
    ASSERT_TRUE (poll_until ([&] { return o.done; }));
    // Comes after the answer. A late second completion would run during the drain, raise the count
    // to 2 and replace the reply.
    g_cancellable_cancel (cancellable);
    test_support::drain ();
    EXPECT_EQ (o.calls, 1);
    EXPECT_NE (o.reply, nullptr);
    g_object_unref (cancellable);
    drop_connection (c);
  }
  mongo_bson_unref (q);
}

// Bytes that are no reply, in answer to the connection's first question,
// fail the queries waiting for that server with an error rather than
// leave them waiting while the connection tries again.
TEST (Connection, AnswersThatAreNoReplyFailTheWaitingQueries)
{
  // Builds a 16-byte message header with the length at offset 0 and the operation at offset 12;
  // the two fields between them stay zero.
  auto header = [] (guint32 length, guint32 op) {
    std::string h (16, '\0');
    memcpy (&h[0], &length, 4);
    memcpy (&h[12], &op, 4);
    return h;
  };
  // The first answer is no message at all: its opening bytes "HTTP", read as a little-endian
  // length, give 1347703880. The second announces its 16 header bytes and no body. The last two
  // announce 40 bytes, the header plus the 24 that follow, so their lengths are right and their
  // contents are what has to be refused.
  const std::string answers[] = {
    "HTTP/1.0 400 Bad Request\r\n\r\n",
    header (16, 1),
    header (40, 2004) + std::string (24, 'q'),
    header (40, 1) + std::string (24, '\xff'),
  };
  MongoBson *q = mongo_bson_new_empty ();
  // Each answer gets a new peer and a new connection, so one refusal has no influence on the next.
  for (const std::string &answer : answers)
    {
      FakePeer peer (answer);
      MongoConnection *c = mongo_connection_new_from_uri (peer.uri ().c_str ());
      Counted o;
      query_cancellable (c, q, nullptr, &o);
      ASSERT_TRUE (poll_until ([&] { return o.done; }));
      EXPECT_EQ (o.reply, nullptr);
      ASSERT_NE (o.error, nullptr);
      // No cancellable was passed, so a cancelled error would hide the real cause from the caller.
      EXPECT_FALSE (g_error_matches (o.error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
      drop_connection (c);
    }
  mongo_bson_unref (q);
}

} // namespace
