// The manager client against a manager server of the test's own on a
// loopback port: it greets, records every packet it gets and answers with
// what the test scripts.
#include <xemorra/lobusk.h>

#include <gtest/gtest.h>

#include "address-limit.h"
#include "log-capture.h"
#include "main-loop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Value of a header in a packet's text, or "" without it.
std::string
header_of (const std::string &packet, const std::string &key)
{
  // The colon and space are part of the search, so asking for "Action" does not stop at "ActionID:
  // 77". The match must also start the text or follow a line feed, since the same letters may end
  // a longer header name or stand inside a value.
  size_t at = packet.find (key + ": ");
  if (at == std::string::npos || (at != 0 && packet[at - 1] != '\n'))
    return "";
  size_t end = packet.find ("\r\n", at);
  // The value runs from behind the key and its two separator characters up to the CR. In
  // "ActionID: 77\r\n" with at = 0, the key has 8 characters and end is 12, so the length is 12 -
  // 0 - 8 - 2 = 2, which gives "77".
  return packet.substr (at + key.size () + 2, end - at - key.size () - 2);
}

// A scripted manager server whose own thread handles one connection after another. The test's
// thread steers it through respond, send and hang_up and looks at what came through packets and
// connections. lock_ guards client_, responder_ and packets_, which both threads use; port is
// written before the thread starts and is just read afterwards.
class Server {
public:
  using Responder = std::function<std::string (const std::string &packet)>;
  // Piece I of what the server sends after the greeting of its first
  // connection, until the client goes; an empty piece ends it.
  using Flood = std::function<std::string (size_t i)>;
  explicit Server (std::string greeting, Flood flood = nullptr)
      : greeting_ (std::move (greeting)), flood_ (std::move (flood))
  {
    listener_ = socket (AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt (listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The zeroed address leaves the port at 0, so the kernel picks a free one and test programs
    // can run side by side. getsockname then reads back the number that was picked, and port hands
    // it to the client as text.
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    bind (listener_, (sockaddr *) &a, sizeof a);
    listen (listener_, 4);
    socklen_t len = sizeof a;
    getsockname (listener_, (sockaddr *) &a, &len);
    port = std::to_string (ntohs (a.sin_port));
    // The thread starts last, when the socket listens and every member has its value. A client may
    // connect before the thread reaches accept, because listen already queues connections.
    thread_ = std::thread ([this] { serve (); });
  }
  ~Server ()
  {
    // The order matters. The flag is set first so that the loop does not go round again; the two
    // shutdowns then wake the thread from accept or from read; and the listener is closed after
    // the join, so its number cannot be reused while the thread still works with it.
    stopping_ = true;
    shutdown (listener_, SHUT_RDWR);
    hang_up ();
    thread_.join ();
    close (listener_);
  }
  void
  respond (Responder r)
  {
    // The responder is called on the server's thread with this lock held, so a new one takes
    // effect between two packets and not in the middle of one. Packets that came before it was set
    // are recorded but get no answer.
    std::lock_guard<std::mutex> l (lock_);
    responder_ = std::move (r);
  }
  std::vector<std::string>
  packets ()
  {
    // The caller gets a copy made under the lock, as the server's thread may append to the vector
    // at the same time.
    std::lock_guard<std::mutex> l (lock_);
    return packets_;
  }
  // Closes the connection under way; the server accepts the next one.
  void
  hang_up ()
  {
    // The socket is shut down but not closed here: read in serve then returns, and serve itself
    // closes the descriptor. Between two connections client_ is -1 and the call does nothing.
    std::lock_guard<std::mutex> l (lock_);
    if (client_ >= 0)
      shutdown (client_, SHUT_RDWR);
  }
  void
  send (const std::string &text)
  {
    // Text goes out unasked, outside the exchange of packets and answers, and is dropped when no
    // client is connected. The method hides the socket function of the same name, which is why
    // serve writes ::send for that one.
    std::lock_guard<std::mutex> l (lock_);
    if (client_ >= 0)
      (void) !write (client_, text.data (), text.size ());
  }
  std::atomic<int> connections{ 0 };
  std::string port;

private:
  void
  serve ()
  {
    while (!stopping_)
      {
        int c = accept (listener_, nullptr, nullptr);
        // A failed accept ends the thread. This is how the destructor's shutdown of the listener
        // gets it out of a wait for a client that will not come.
        if (c < 0)
          return;
        {
          std::lock_guard<std::mutex> l (lock_);
          client_ = c;
        }
        // The count goes up after client_ is set, so a test that has seen the new number can
        // already use send and hang_up on that connection. It is atomic because tests poll it
        // without the lock.
        connections++;
        (void) !write (c, greeting_.data (), greeting_.size ());
        // Just the first connection is flooded, so the client finds a well-behaved server when it
        // connects again. While the flood runs, nothing is read from the client. It ends when the
        // client closes, as the send then fails, and MSG_NOSIGNAL keeps that failure from killing
        // the program with SIGPIPE.
        if (flood_ && connections == 1)
          for (size_t i = 0;; i++)
            {
              std::string piece = flood_ (i);
              if (piece.empty () || ::send (c, piece.data (), piece.size (), MSG_NOSIGNAL) < 0)
                break;
            }
        // TCP keeps no packet borders: one read may bring half a packet or several. The bytes
        // gather here until a blank line closes a packet, and what follows it stays for the next
        // round.
        std::string buffer;
        char chunk[4096];
        ssize_t n;
        while ((n = read (c, chunk, sizeof chunk)) > 0)
          {
            buffer.append (chunk, (size_t) n);
            size_t end;
            while ((end = buffer.find ("\r\n\r\n")) != std::string::npos)
              {
                // The closing blank line stays in the recorded packet. For "Action: Ping\r\n\r\n"
                // end is 12, and 16 bytes are taken, so tests compare the full text that the
                // client wrote.
                std::string packet = buffer.substr (0, end + 4);
                buffer.erase (0, end + 4);
                std::string answer;
                {
                  // The packet is recorded before its answer goes out, so once a synchronous
                  // action has returned, its packet is surely in packets (). The responder runs
                  // with the lock held, and the mutex is not recursive: a responder that wants
                  // send or hang_up must call them from another thread, or it would block itself.
                  std::lock_guard<std::mutex> l (lock_);
                  packets_.push_back (packet);
                  if (responder_)
                    answer = responder_ (packet);
                }
                // An empty answer means silence, which leaves the action waiting. The write
                // happens after the lock is released.
                if (!answer.empty ())
                  (void) !write (c, answer.data (), answer.size ());
              }
          }
        // Closing and resetting client_ are one step under the lock. Otherwise hang_up or send
        // could use a descriptor number that is closed, or that already belongs to another socket.
        std::lock_guard<std::mutex> l (lock_);
        close (c);
        client_ = -1;
      }
  }
  std::string greeting_;
  Flood flood_;
  int listener_ = -1;
  int client_ = -1;
  std::atomic<bool> stopping_{ false };
  std::thread thread_;
  std::mutex lock_;
  Server::Responder responder_;
  std::vector<std::string> packets_;
};

// Answers every action with a Success response carrying its id.
std::string
success (const std::string &packet)
{
  // The id is echoed because the client finds the waiting action by it. Tests compare the message
  // "ok" to tell that this very answer came back.
  return "Response: Success\r\nActionID: " + header_of (packet, "ActionID") + "\r\nMessage: ok\r\n\r\n";
}

// Holds one server and one manager connected to it. Tests that run several cases call connect once
// per case and release both at the end of the round, setting ami to null so that TearDown does not
// release it a second time.
class ManagerTest : public ::testing::TestWithParam<const char *> {
protected:
  void
  connect (const char *greeting = "Asterisk Call Manager/1.1\r\n")
  {
    // The server must exist first, as lobusk_manager_new connects and reads the greeting before it
    // returns.
    server = std::make_unique<Server> (greeting);
    ami = lobusk_manager_new ("127.0.0.1", server->port.c_str ());
    ASSERT_NE (ami, nullptr);
  }
  void
  TearDown () override
  {
    // The manager goes before its server, so it does not take the server's end for a hang-up and
    // start to reconnect.
    if (ami)
      g_object_unref (ami);
    server.reset ();
  }
  // The packet an action wrote, sent without waiting for an answer.
  std::string
  last_packet (size_t count)
  {
    // The count is one-based: last_packet (1) is the first packet the server got. If too few came,
    // the result is "", so the caller's comparison fails and nothing is read beyond the vector's
    // end.
    poll_until ([&] { return server->packets ().size () >= count; });
    auto p = server->packets ();
    return p.size () >= count ? p[count - 1] : "";
  }
  std::unique_ptr<Server> server;
  LobuskManager *ami = nullptr;
};

// Passing this callback makes an action asynchronous, so it returns once the packet is sent. Tests
// use it where the server has no responder, since a synchronous call would wait there for an
// answer that does not come.
void
ignore (LobuskResponse *, gpointer)
{
}

TEST_F (ManagerTest, GreetingGivesTheProtocolVersion)
{
  // The greeting has a space before its line end, and the version must come out without it.
  connect ("Asterisk Call Manager/1.1 \r\n");
  EXPECT_STREQ (ami->api_version, "1.1");
  EXPECT_EQ (ami->api_major, 1);
  EXPECT_EQ (ami->api_minor, 1);
}

TEST (Manager, NoServerGivesNone)
{
  LogCapture log ("Lobusk");
  int s = socket (AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  // Binding to port 0 and closing again yields a port number that was free a moment ago. The
  // socket never listens, so a connection to that port is refused at once and the test does not
  // wait for a timeout.
  bind (s, (sockaddr *) &a, sizeof a);
  socklen_t len = sizeof a;
  getsockname (s, (sockaddr *) &a, &len);
  std::string port = std::to_string (ntohs (a.sin_port));
  close (s); // nobody listens there now
  EXPECT_EQ (lobusk_manager_new ("127.0.0.1", port.c_str ()), nullptr);
  ASSERT_FALSE (log.lines.empty ());
  EXPECT_EQ (log.lines.back (), "Failed to connect to the server");
}

// A greeting without end fails the connection at the line bound, and one
// that does not come at the greeting timeout; nothing grows meanwhile.
TEST (Manager, GreetingIsBoundedAndTimed)
{
  // The limit is 1073741824 bytes, 1024 times the default packet bound of 1048576. A reader that
  // keeps the flood in memory runs into it, while one that keeps its bounds stays far below.
  test_support::AddressSpaceLimit limit (1ul << 30);
  ASSERT_TRUE (limit.ok ());
  {
    LogCapture log ("Lobusk");
    // The greeting has no line end and the flood adds none, so it all counts as one line. Its 25
    // characters and 15 pieces of 4096 make 61465, still within 65536; the 16th piece brings it to
    // 65561 and over the bound.
    Server endless ("Asterisk Call Manager/1.1", [] (size_t) { return std::string (4096, 'x'); });
    EXPECT_EQ (lobusk_manager_new ("127.0.0.1", endless.port.c_str ()), nullptr);
    EXPECT_TRUE (
        log.has ("Failed to connect to the server: A line from the server is longer than 65536 bytes"));
  }
  // With an empty greeting the server accepts the connection and says nothing. The manager is
  // built with g_object_new because the timeout has to be set before connecting, and because
  // lobusk_manager_connect hands the error to the caller. One second keeps the test short.
  Server silent ("");
  LobuskManager *ami = LOBUSK_MANAGER (g_object_new (LOBUSK_TYPE_MANAGER, "host", "127.0.0.1", "port",
      silent.port.c_str (), "greeting-timeout", 1u, nullptr));
  guint line = 0, packet = 0;
  g_object_get (ami, "max-line-size", &line, "max-packet-size", &packet, nullptr);
  // These are the defaults, 65536 and 1048576. The warnings that the tests compare contain the
  // same numbers, so changing a default means changing those texts too.
  EXPECT_EQ (line, 64u * 1024);
  EXPECT_EQ (packet, 1024u * 1024);
  GError *error = nullptr;
  EXPECT_FALSE (lobusk_manager_connect (ami, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "No greeting from the server within 1 seconds");
  g_clear_error (&error);
  g_object_unref (ami);
}

// After the greeting, a line without end or a packet of endless headers
// fails that connection with a clear warning; the manager connects again.
TEST (Manager, LinesAndPacketsAreBounded)
{
  // Each flood trips one bound and not the other. The first sends one line that never ends. In the
  // second the lines are short, "Header0: value\r\n" being 16 bytes, but no blank line closes the
  // packet, so it takes tens of thousands of headers to pass the packet bound.
  const struct {
    const char *name;
    Server::Flood flood;
    const char *warning;
  } cases[] = {
    { "line without end", [] (size_t) { return std::string (4096, 'x'); },
        "Closing the connection to the server: A line from the server is longer than 65536 bytes" },
    { "endless headers", [] (size_t i) { return "Header" + std::to_string (i) + ": value\r\n"; },
        "Closing the connection to the server: A packet from the server is larger than 1048576 bytes" },
  };
  test_support::AddressSpaceLimit limit (1ul << 30);
  ASSERT_TRUE (limit.ok ());
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      LogCapture log ("Lobusk");
      Server server ("Asterisk Call Manager/1.1\r\n", c.flood);
      LobuskManager *ami = lobusk_manager_new ("127.0.0.1", server.port.c_str ());
      ASSERT_NE (ami, nullptr);
      int disconnected = 0;
      // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast; a
      // lambda object could not be cast that way.
      g_signal_connect (ami, "disconnected", G_CALLBACK (+[] (LobuskManager *, gpointer d) { ++*(int *) d; }),
          &disconnected);
      // The second connection gets the greeting and no flood, so both conditions together mean
      // that the bad connection was dropped once and a usable one has taken its place.
      EXPECT_TRUE (poll_until ([&] { return disconnected == 1 && server.connections.load () == 2; }));
      EXPECT_TRUE (log.has (c.warning));
      // The responder has to be in place before the ping: without a callback the ping waits for
      // its answer.
      server.respond (success);
      LobuskResponse *r = lobusk_manager_ping (ami, nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE (r, nullptr);
      EXPECT_TRUE (lobusk_response_success (r));
      lobusk_response_unref (r);
      g_object_unref (ami);
    }
}

// Synchronous actions wait for their answer; each kind of response.
TEST_F (ManagerTest, SynchronousResponsesOfEachKind)
{
  connect ();
  LogCapture log ("Lobusk");
  // One kind of answer per action: a single value, a table of headers, a refusal, and the plain
  // success that falls through for the ping.
  server->respond ([] (const std::string &p) -> std::string {
    std::string id = header_of (p, "ActionID");
    std::string action = header_of (p, "Action");
    if (action == "GetVar")
      return "Response: Success\r\nActionID: " + id + "\r\nValue: 42\r\n\r\n";
    if (action == "CoreStatus")
      return "Response: Success\r\nMessage: fine\r\nActionID: " + id
             + "\r\nCoreUptime: 10\r\nbroken line\r\nCoreUptime: 11\r\n\r\n";
    if (action == "Hangup")
      return "Response: Error\r\nActionID: " + id + "\r\nMessage: No such channel\r\n\r\n";
    return success (p);
  });
  LobuskResponse *r = lobusk_manager_ping (ami, "77", nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  EXPECT_TRUE (lobusk_response_success (r));
  EXPECT_STREQ (lobusk_response_action_id (r), "77");
  EXPECT_STREQ (lobusk_response_message (r), "ok");
  lobusk_response_unref (r);
  EXPECT_EQ (server->packets ().back (), "Action: Ping\r\nActionID: 77\r\n\r\n");

  r = lobusk_manager_get_var (ami, "SIP/1", "X", nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  EXPECT_STREQ (g_value_get_string (lobusk_response_value (r)), "42");
  lobusk_response_unref (r);
  std::string getvar = server->packets ().back ();
  std::string id = header_of (getvar, "ActionID");
  EXPECT_EQ (getvar, "Action: GetVar\r\nVariable: X\r\nChannel: SIP/1\r\nActionID: " + id + "\r\n\r\n");
  // Without an id from the caller the manager makes one of six digits, here expected from 100000
  // to 999998. The test reads it out of the packet, as it cannot know it beforehand.
  ASSERT_EQ (id.size (), 6u);
  EXPECT_GE (std::stoi (id), 100000);
  EXPECT_LE (std::stoi (id), 999998);

  r = lobusk_manager_core_status (ami, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  GHashTable *h = (GHashTable *) g_value_get_boxed (lobusk_response_value (r));
  // The answer holds CoreUptime twice with a line without a colon in between. The later value
  // wins, and the broken line is passed over without ending the packet or failing the action.
  EXPECT_STREQ ((const char *) g_hash_table_lookup (h, "CoreUptime"), "11");
  // Status and message are taken out of the table and are reached through the response's own
  // functions, so the table holds what is particular to the action.
  EXPECT_FALSE (g_hash_table_contains (h, "Response"));
  EXPECT_FALSE (g_hash_table_contains (h, "Message"));
  EXPECT_STREQ (lobusk_response_message (r), "fine");
  lobusk_response_unref (r);

  r = lobusk_manager_hangup (ami, "SIP/9", nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  EXPECT_FALSE (lobusk_response_success (r));
  EXPECT_STREQ (lobusk_response_message (r), "No such channel");
  lobusk_response_unref (r);
  // Waiting for an answer is no caller error.
  EXPECT_TRUE (log.lines.empty ()) << log.lines.front ();
}

TEST_F (ManagerTest, ResponseWithoutIdGoesToTheLastAction)
{
  connect ();
  // The answer has no ActionID, so the text of the packet does not say which action it belongs to.
  // "Val" is the header from which the database action takes its string.
  server->respond ([] (const std::string &) -> std::string { return "Response: Success\r\nVal: v\r\n\r\n"; });
  LobuskResponse *r = lobusk_manager_db_get (ami, "fam", "key", nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  ASSERT_TRUE (G_VALUE_HOLDS_STRING (lobusk_response_value (r)));
  EXPECT_STREQ (g_value_get_string (lobusk_response_value (r)), "v");
  lobusk_response_unref (r);
}

struct Events {
  std::vector<std::string> names;
};

void
on_event (LobuskManager *, GHashTable *packet, gpointer data)
{
  ((Events *) data)->names.push_back ((const char *) g_hash_table_lookup (packet, "Event"));
}

// List actions gather their events; other events reach the application.
TEST_F (ManagerTest, ListActionsAndEvents)
{
  connect ();
  Events events;
  g_signal_connect (ami, "event", G_CALLBACK (on_event), &events);
  // The Newchannel event stands between the list's answer and its items and carries no id, so the
  // test shows that a list under way neither swallows foreign events nor is ended by them. A
  // status request gets an error and no events at all.
  server->respond ([] (const std::string &p) -> std::string {
    std::string id = header_of (p, "ActionID");
    if (header_of (p, "Action") == "Status")
      return "Response: Error\r\nActionID: " + id + "\r\nMessage: Not allowed\r\n\r\n";
    return "Response: Success\r\nActionID: " + id + "\r\nMessage: Agents will follow\r\n\r\n"
           + "Event: Newchannel\r\nChannel: SIP/7\r\n\r\n" + "Event: Agents\r\nActionID: " + id
           + "\r\nAgent: 1\r\n\r\n" + "Event: Agents\r\nActionID: " + id + "\r\nAgent: 2\r\n\r\n"
           + "Event: AgentsComplete\r\nActionID: " + id + "\r\n\r\n";
  });
  LobuskResponse *r = lobusk_manager_agents (ami, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  EXPECT_STREQ (lobusk_response_message (r), "Agents will follow");
  // The list and its tables belong to the response's value, so they are read before the response
  // is released.
  GSList *items = (GSList *) g_value_get_boxed (lobusk_response_value (r));
  ASSERT_EQ (g_slist_length (items), 2u);
  for (int i = 0; i < 2; i++)
    {
      // Items keep the order in which they came: index 0 has Agent 1 and index 1 has Agent 2. The
      // Event header is removed from them, since it is the same for the whole list.
      GHashTable *item = (GHashTable *) g_slist_nth_data (items, (guint) i);
      EXPECT_STREQ ((const char *) g_hash_table_lookup (item, "Agent"), std::to_string (i + 1).c_str ());
      EXPECT_FALSE (g_hash_table_contains (item, "Event"));
    }
  lobusk_response_unref (r);
  // Four events came in, but the two Agents and the AgentsComplete belong to the action and are
  // kept from the signal. One is left for the application.
  ASSERT_EQ (events.names.size (), 1u);
  EXPECT_EQ (events.names[0], "Newchannel");

  // A refused list action must end with the error itself. No completing event follows a refusal,
  // so waiting for one would block this synchronous call.
  r = lobusk_manager_status (ami, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  EXPECT_FALSE (lobusk_response_success (r));
  EXPECT_STREQ (lobusk_response_message (r), "Not allowed");
  lobusk_response_unref (r);
}

// Keeps what the callback saw, copied out of the response, so the test can compare it after the
// callback has returned.
struct Answer {
  bool done = false;
  bool success = false;
  std::string id;
};

void
on_answer (LobuskResponse *r, gpointer data)
{
  Answer *a = (Answer *) data;
  a->done = true;
  a->success = lobusk_response_success (r);
  // A response may have no id, and a std::string must not be built from a null pointer, so null
  // becomes "".
  a->id = lobusk_response_action_id (r) ? lobusk_response_action_id (r) : "";
}

TEST_F (ManagerTest, AsynchronousActionReturnsAtOnce)
{
  connect ();
  server->respond (success);
  Answer answer;
  LobuskResponse *r = lobusk_manager_reload (ami, nullptr, "5", on_answer, &answer, nullptr);
  ASSERT_NE (r, nullptr);
  // With a callback, the returned response merely says that the packet was sent. It has the id but
  // no message yet; the server's verdict reaches on_answer once the main loop runs. The answer
  // variable must live until then, which the wait below ensures.
  EXPECT_TRUE (lobusk_response_success (r));
  EXPECT_STREQ (lobusk_response_action_id (r), "5");
  EXPECT_EQ (lobusk_response_message (r), nullptr);
  lobusk_response_unref (r);
  ASSERT_TRUE (poll_until ([&] { return answer.done; }));
  EXPECT_TRUE (answer.success);
  EXPECT_EQ (answer.id, "5");
}

// While the server's last line is unfinished (a slow server, or a packet
// cut by the network, also between the CR and the LF that close it), the
// reader waits for the socket: the main context has nothing to dispatch
// until the rest comes, and then the answer is complete.
TEST_F (ManagerTest, UnfinishedLineLeavesTheContextIdle)
{
  connect ();
  // The first part and the rest make up one full answer. The server has no responder here, so
  // nothing but these two sends can complete the action.
  const struct {
    const char *id;
    std::string first, rest;
  } cuts[] = {
    { "7", "Response: Succ", "ess\r\nActionID: 7\r\n\r\n" },
    { "8", "Response: Success\r\nActionID: 8\r\n\r", "\n" },
  };
  for (const auto &c : cuts)
    {
      SCOPED_TRACE (c.first);
      Answer answer;
      // The connection is shared by both rounds, so each waits for one packet more than there were
      // before. Once it has arrived, the action is surely under way when the first part is sent.
      size_t sent = server->packets ().size ();
      lobusk_response_unref (lobusk_manager_ping (ami, c.id, on_answer, &answer, nullptr));
      ASSERT_TRUE (poll_until ([&] { return server->packets ().size () == sent + 1; }));
      server->send (c.first);
      test_support::spin (50); // the reader takes what came
      // The iterations do not block. A reader that polled for the missing bytes would have
      // something to dispatch nearly every time and come close to 200; one that sleeps on the
      // socket stays at 0, and a single late dispatch is tolerated.
      int dispatched = 0;
      for (int i = 0; i < 200; i++)
        if (g_main_context_iteration (nullptr, FALSE))
          dispatched++;
      EXPECT_LE (dispatched, 1);
      EXPECT_FALSE (answer.done);
      server->send (c.rest);
      ASSERT_TRUE (poll_until ([&] { return answer.done; }));
      EXPECT_TRUE (answer.success);
      EXPECT_EQ (answer.id, c.id);
    }
}

// Packets that come in one piece with the greeting are read too.
TEST_F (ManagerTest, PacketsThatCameWithTheGreeting)
{
  // The handler is connected after the manager has already read the greeting, and perhaps the
  // event's bytes with it. The event must therefore be kept and delivered from the main loop; the
  // socket alone would not wake the reader for bytes it has already taken.
  connect ("Asterisk Call Manager/1.1\r\nEvent: FullyBooted\r\nStatus: Fully Booted\r\n\r\n");
  std::string status;
  g_signal_connect (ami, "event", G_CALLBACK (+[] (LobuskManager *, GHashTable *packet, gpointer data) {
    *(std::string *) data = (const char *) g_hash_table_lookup (packet, "Status");
  }),
      &status);
  ASSERT_TRUE (poll_until ([&] { return !status.empty (); }));
  EXPECT_EQ (status, "Fully Booted");
  EXPECT_STREQ (ami->api_version, "1.1");
}

// What each action writes, on the protocol version given.
struct PacketCase {
  // A label for the failure messages, which tells the cases apart.
  const char *what;
  const char *greeting;
  // Must pass "9" as the id, which the expected text relies on, and a callback, because the server
  // of these cases does not answer.
  std::function<LobuskResponse *(LobuskManager *)> call;
  const char *expected; // "ID" stands for "ActionID: 9\r\n"
};

TEST_F (ManagerTest, PacketsOfTheActions)
{
  // The table has no free functions and holds string literals, so releasing it frees nothing but
  // the table. Each case that calls this has to release it itself.
  auto vars = [] {
    GHashTable *h = g_hash_table_new (g_str_hash, g_str_equal);
    g_hash_table_insert (h, (gpointer) "a", (gpointer) "1");
    g_hash_table_insert (h, (gpointer) "b", (gpointer) "2");
    return h;
  };
  // Version 1.1 selects the new style of masks and separators and 1.0 the old one. Cases must use
  // these two variables, as the test later compares the greeting's pointer, and not its text, to
  // tell the style.
  const char *v11 = "Asterisk Call Manager/1.1\r\n";
  const char *v10 = "Asterisk Call Manager/1.0\r\n";
  const PacketCase cases[] = {
    { "queue pause on", v11,
        [] (LobuskManager *m) {
          // A paused value other than 0 is written as 1, so 5 becomes "Paused: 1".
          return lobusk_manager_queue_pause (m, "q", "SIP/1", 5, "9", ignore, nullptr, nullptr);
        },
        "Action: QueuePause\r\nInterface: SIP/1\r\nPaused: 1\r\nQueue: q\r\nID" },
    { "queue pause off", v11,
        [] (LobuskManager *m) {
          // Pausing off is still written, as "Paused: 0", because the server has to be told. The
          // null queue leaves its header out altogether.
          return lobusk_manager_queue_pause (m, nullptr, "SIP/1", 0, "9", ignore, nullptr, nullptr);
        },
        "Action: QueuePause\r\nInterface: SIP/1\r\nPaused: 0\r\nID" },
    { "queue add", v11,
        [] (LobuskManager *m) {
          return lobusk_manager_queue_add (m, "q", "SIP/1", 3, TRUE, "9", ignore, nullptr, nullptr);
        },
        "Action: QueueAdd\r\nQueue: q\r\nInterface: SIP/1\r\nPenalty: 3\r\nPaused: 1\r\nID" },
    { "bridge without tone", v11,
        [] (LobuskManager *m) {
          return lobusk_manager_bridge (m, "A", "B", FALSE, "9", ignore, nullptr, nullptr);
        },
        "Action: Bridge\r\nChannel1: A\r\nChannel2: B\r\nTone: No\r\nID" },
    { "absolute timeout of 0", v11,
        [] (LobuskManager *m) {
          // A timeout of 0 goes out here, while the park and wait event cases below leave it out.
          // The order of the headers also differs: the id comes before the channel.
          return lobusk_manager_absolute_timeout (m, "A", 0, "9", ignore, nullptr, nullptr);
        },
        "Action: AbsoluteTimeout\r\nID"
        "Channel: A\r\nTimeout: 0\r\n" },
    { "park without timeout", v11,
        [] (LobuskManager *m) { return lobusk_manager_park (m, "A", "B", 0, "9", ignore, nullptr, nullptr); },
        "Action: Park\r\nChannel: A\r\nChannel2: B\r\nID" },
    { "wait event without timeout", v11,
        [] (LobuskManager *m) { return lobusk_manager_wait_event (m, 0, "9", ignore, nullptr, nullptr); },
        "Action: WaitEvent\r\nID" },
    { "DTMF NUL", v11,
        [] (LobuskManager *m) {
          return lobusk_manager_play_dtmf (m, "A", '\0', "9", ignore, nullptr, nullptr);
        },
        "Action: PlayDTMF\r\nChannel: A\r\nID" },
    { "DTMF digit", v11,
        [] (LobuskManager *m) {
          return lobusk_manager_play_dtmf (m, "A", '#', "9", ignore, nullptr, nullptr);
        },
        "Action: PlayDTMF\r\nChannel: A\r\nDigit: #\r\nID" },
    { "module load of another type", v11,
        [] (LobuskManager *m) {
          // The number 7 is no known load type, so the header is left out and no invented word is
          // sent.
          return lobusk_manager_module_load (
              m, "x.so", (LobuskModuleLoadType) 7, "9", ignore, nullptr, nullptr);
        },
        "Action: ModuleLoad\r\nModule: x.so\r\nID" },
    { "module unload", v11,
        [] (LobuskManager *m) {
          return lobusk_manager_module_load (m, nullptr, LOBUSK_MODULE_UNLOAD, "9", ignore, nullptr, nullptr);
        },
        "Action: ModuleLoad\r\nID"
        "LoadType: unload\r\n" },
    { "login with a key", v11,
        [] (LobuskManager *m) {
          // With an authentication type the third argument goes out as Key; without one, as in the
          // next case, it is sent as Secret and there is no AuthType.
          return lobusk_manager_login (
              m, "u", "k3y", "MD5", LOBUSK_EVENT_MASK_NONE, "9", ignore, nullptr, nullptr);
        },
        "Action: Login\r\nAuthType: MD5\r\nUsername: u\r\nKey: k3y\r\nEvents: off\r\nID" },
    { "login with a secret", v11,
        [] (LobuskManager *m) {
          return lobusk_manager_login (
              m, "u", "s", nullptr, LOBUSK_EVENT_MASK_ALL, "9", ignore, nullptr, nullptr);
        },
        "Action: Login\r\nUsername: u\r\nSecret: s\r\nEvents: on\r\nID" },
    { "events call and user, new style", v11,
        [] (LobuskManager *m) {
          // The new style can name several classes, joined by a comma. The old style has no text
          // for this combination and falls back to "on", while a single class keeps its name
          // there.
          return lobusk_manager_events (m,
              (LobuskEventMask) (LOBUSK_EVENT_MASK_CALL | LOBUSK_EVENT_MASK_USER), "9", ignore, nullptr,
              nullptr);
        },
        "Action: Events\r\nEventMask: call,user\r\nID" },
    { "events call and user, old style", v10,
        [] (LobuskManager *m) {
          return lobusk_manager_events (m,
              (LobuskEventMask) (LOBUSK_EVENT_MASK_CALL | LOBUSK_EVENT_MASK_USER), "9", ignore, nullptr,
              nullptr);
        },
        "Action: Events\r\nEventMask: on\r\nID" },
    { "events system, old style", v10,
        [] (LobuskManager *m) {
          return lobusk_manager_events (m, LOBUSK_EVENT_MASK_SYSTEM, "9", ignore, nullptr, nullptr);
        },
        "Action: Events\r\nEventMask: system\r\nID" },
    { "events bit 2, new style", v11,
        [] (LobuskManager *m) {
          // The same bit has two names: "cdr" in the new style and "call" in the old one, as the
          // next case shows.
          return lobusk_manager_events (m, (LobuskEventMask) 2, "9", ignore, nullptr, nullptr);
        },
        "Action: Events\r\nEventMask: cdr\r\nID" },
    { "events bit 2, old style", v10,
        [] (LobuskManager *m) {
          return lobusk_manager_events (m, (LobuskEventMask) 2, "9", ignore, nullptr, nullptr);
        },
        "Action: Events\r\nEventMask: call\r\nID" },
    { "originate with an application, old style", v10,
        [vars] (LobuskManager *m) {
          // Without a priority the second and third text arguments go out as Application and Data.
          // With one, as in the next case, they become Exten and Context.
          GHashTable *h = vars ();
          LobuskResponse *r = lobusk_manager_originate (m, "SIP/1", "Playback", "hello", nullptr, 0, "me",
              nullptr, h, TRUE, "9", ignore, nullptr, nullptr);
          g_hash_table_unref (h);
          return r;
        },
        nullptr },
    { "originate with a priority, new style", v11,
        [vars] (LobuskManager *m) {
          GHashTable *h = vars ();
          LobuskResponse *r = lobusk_manager_originate (m, "SIP/1", "100", "default", "1", 30000, nullptr,
              "acc", h, FALSE, "9", ignore, nullptr, nullptr);
          g_hash_table_unref (h);
          return r;
        },
        nullptr },
    { "set CDR user field", v11,
        [] (LobuskManager *m) {
          return lobusk_manager_set_cdr_user_field (m, "A", "f", TRUE, "9", ignore, nullptr, nullptr);
        },
        "Action: SetCDRUserField\r\nAppend: 1\r\nID"
        "Channel: A\r\nUserField: f\r\n" },
  };
  for (const PacketCase &c : cases)
    {
      // Each case gets its own server and manager, so its packet is the first one recorded, and
      // the greeting decides the style.
      connect (c.greeting);
      LobuskResponse *r = c.call (ami);
      ASSERT_NE (r, nullptr) << c.what;
      EXPECT_TRUE (lobusk_response_success (r)) << c.what;
      lobusk_response_unref (r);
      std::string got = last_packet (1);
      if (c.expected)
        {
          std::string want = c.expected;
          // The first "ID" in the text is taken as the placeholder, so no header name containing
          // it may stand before it. "Action: WaitEvent\r\nID" becomes "Action:
          // WaitEvent\r\nActionID: 9\r\n", and the blank line that ends a packet is added after
          // that.
          want.replace (want.find ("ID"), 2, "ActionID: 9\r\n");
          want += "\r\n";
          EXPECT_EQ (got, want) << c.what;
        }
      else
        {
          // The variables' order is the table's; check both pairs and the
          // separator of the protocol.
          bool new_style = c.greeting == v11;
          std::string var = header_of (got, "Variable");
          std::string sep = new_style ? "," : "|";
          // Either order of the pairs is right: "a=1,b=2" or "b=2,a=1" in the new style, with a
          // bar in place of the comma in the old one.
          EXPECT_TRUE (var == "a=1" + sep + "b=2" || var == "b=2" + sep + "a=1") << c.what << ": " << var;
          if (new_style)
            EXPECT_EQ (got.substr (0, got.find ("Variable")),
                "Action: Originate\r\nChannel: SIP/1\r\nExten: 100\r\nContext: default\r\nPriority: 1\r\n"
                "Timeout: 30000\r\nAccount: acc\r\n");
          else
            {
              // The text up to the variables is fixed and can be compared as a whole. That also
              // shows that the timeout of 0 and the null account left no header.
              EXPECT_EQ (got.substr (0, got.find ("Variable")),
                  "Action: Originate\r\nChannel: SIP/1\r\nApplication: Playback\r\nData: hello\r\n"
                  "CallerID: me\r\n");
              EXPECT_NE (got.find ("Async: 1\r\nActionID: 9\r\n\r\n"), std::string::npos);
            }
        }
      g_object_unref (ami);
      ami = nullptr;
      server.reset ();
    }
}

TEST_F (ManagerTest, OldStyleAnswersOfLogoffPingAndEvents)
{
  connect ("Asterisk Call Manager/1.0\r\n");
  // Version 1.0 servers answer these three actions with a word of their own where others say
  // Success. All three words must count as success.
  server->respond ([] (const std::string &p) -> std::string {
    std::string action = header_of (p, "Action");
    std::string word = action == "Logoff" ? "Goodbye" : action == "Ping" ? "Pong" : "Events Off";
    return "Response: " + word + "\r\nActionID: " + header_of (p, "ActionID") + "\r\n\r\n";
  });
  // The plus signs turn the lambdas into function pointers of one type, without which the list
  // would have no common element type. Logoff comes last, as it ends the session.
  for (auto call :
      { +[] (LobuskManager *m) { return lobusk_manager_ping (m, nullptr, nullptr, nullptr, nullptr); },
          +[] (LobuskManager *m) {
            return lobusk_manager_events (m, LOBUSK_EVENT_MASK_NONE, nullptr, nullptr, nullptr, nullptr);
          },
          +[] (LobuskManager *m) { return lobusk_manager_logoff (m, nullptr, nullptr, nullptr, nullptr); } })
    {
      LobuskResponse *r = call (ami);
      ASSERT_NE (r, nullptr);
      EXPECT_TRUE (lobusk_response_success (r));
      lobusk_response_unref (r);
    }
}

// A caller's value with a line break would add a packet of its own.
TEST_F (ManagerTest, RefusedCallsSendNothing)
{
  connect ();
  LogCapture log ("Lobusk");
  // The break is tried in a header's value, then in the action id, which goes out as a header as
  // well. The third call lacks an argument it needs. With a callback given, a call that did get
  // through would return and not hang the test.
  EXPECT_EQ (
      lobusk_manager_hangup (ami, "SIP/1\r\n\r\nAction: Reload", nullptr, ignore, nullptr, nullptr), nullptr);
  EXPECT_EQ (lobusk_manager_hangup (ami, "SIP/1", "1\r\nAction: Reload", ignore, nullptr, nullptr), nullptr);
  EXPECT_EQ (lobusk_manager_originate (ami, "SIP/1", nullptr, "x", nullptr, 0, nullptr, nullptr, nullptr,
                 FALSE, nullptr, ignore, nullptr, nullptr),
      nullptr);
  ASSERT_EQ (log.lines.size (), 3u);
  EXPECT_NE (log.lines[2].find ("assertion 'application_exten != NULL && data_context != NULL' failed"),
      std::string::npos)
      << log.lines[2];
  // A search from position 0 backwards can match just at the start, so this checks that the line
  // begins with the prefix.
  EXPECT_EQ (log.lines[2].rfind ("lobusk-manager:", 0), 0u);
  // Something sent by mistake would need a moment to reach the server's thread. Without the pause
  // the list could be empty merely because the test looked too early.
  g_usleep (100000);
  EXPECT_TRUE (server->packets ().empty ());
}

// The debug log shows what goes out, but never a login's secret or key:
// the server gets them, the log only the header names.
TEST_F (ManagerTest, LoginSecretsStayOutOfTheLog)
{
  connect ();
  server->respond (success);
  // The capture has to include the debug level, where the outgoing headers are logged.
  LogCapture log ("Lobusk", G_LOG_LEVEL_DEBUG);
  LobuskResponse *r = lobusk_manager_login (
      ami, "admin", "s3cr3t-word", nullptr, LOBUSK_EVENT_MASK_NONE, "1", nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  EXPECT_TRUE (lobusk_response_success (r));
  lobusk_response_unref (r);
  r = lobusk_manager_login (
      ami, "admin", "d1gest-key", "MD5", LOBUSK_EVENT_MASK_NONE, "2", nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  lobusk_response_unref (r);
  // A database key is no secret.
  r = lobusk_manager_db_get (ami, "fam", "plain-db-key", "3", nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  lobusk_response_unref (r);
  ASSERT_EQ (server->packets ().size (), 3u);
  EXPECT_EQ (header_of (server->packets ()[0], "Secret"), "s3cr3t-word");
  EXPECT_EQ (header_of (server->packets ()[1], "Key"), "d1gest-key");
  EXPECT_TRUE (log.has ("   Username: admin"));
  EXPECT_TRUE (log.has ("   Secret: "));
  EXPECT_TRUE (log.has ("   Key: "));
  EXPECT_FALSE (log.has ("s3cr3t-word"));
  EXPECT_FALSE (log.has ("d1gest-key"));
  // Both a login and a database request have a header called Key, and the log shows the second
  // one. Whether a value is hidden thus depends on the action as well as on the header's name.
  EXPECT_TRUE (log.has ("   Key: plain-db-key"));
}

void
count (LobuskManager *, gpointer data)
{
  (*(int *) data)++;
}

// A hang-up is reported, and the manager connects again.
TEST_F (ManagerTest, ReconnectsAfterHangUp)
{
  connect ();
  int connected = 0, disconnected = 0;
  // The handlers are attached after the first connection stands, so the counts cover the
  // reconnection alone, while the server's own count of 2 includes the first.
  g_signal_connect (ami, "connected", G_CALLBACK (count), &connected);
  g_signal_connect (ami, "disconnected", G_CALLBACK (count), &disconnected);
  server->hang_up ();
  ASSERT_TRUE (poll_until ([&] { return disconnected == 1 && connected == 1; }));
  EXPECT_EQ (server->connections.load (), 2);
  server->respond (success);
  LobuskResponse *r = lobusk_manager_ping (ami, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE (r, nullptr);
  EXPECT_TRUE (lobusk_response_success (r));
  lobusk_response_unref (r);
}

// A synchronous call ends when the connection does.
TEST_F (ManagerTest, SynchronousCallEndsWithTheConnection)
{
  connect ();
  LogCapture log ("Lobusk");
  Server *s = server.get ();
  server->respond ([s] (const std::string &) -> std::string {
    // The responder runs with the server's lock held and hang_up takes the same lock, so the call
    // needs a thread of its own; made directly it would block forever.
    std::thread ([s] { s->hang_up (); }).detach ();
    return "";
  });
  LobuskResponse *r = lobusk_manager_ping (ami, nullptr, nullptr, nullptr, nullptr);
  // The caller still gets a response, which it must release; the lost connection shows as a
  // failure in it and not as a null pointer.
  ASSERT_NE (r, nullptr);
  EXPECT_FALSE (lobusk_response_success (r));
  lobusk_response_unref (r);
  EXPECT_TRUE (log.lines.empty ()) << log.lines.front ();
}

// A synchronous action called from a handler that the reader runs (an
// event handler, an asynchronous action's callback) or from the
// "connected" handler of a reconnection (where an application logs in
// again) gets its answer: the reader keeps reading while the action waits.
struct Nested {
  // Borrowed from the fixture, which keeps the reference.
  LobuskManager *ami = nullptr;
  bool done = false;
  bool success = false;
  std::string message;
};

void
nested_ping (Nested *n)
{
  // Connected with swapped arguments, the function gets its data first, and the signal's other
  // arguments are passed behind it and ignored. One function thus fits signals with different
  // parameters.
  LobuskResponse *r = lobusk_manager_ping (n->ami, nullptr, nullptr, nullptr, nullptr);
  n->success = r != nullptr && lobusk_response_success (r);
  n->message = r != nullptr && lobusk_response_message (r) ? lobusk_response_message (r) : "";
  if (r)
    lobusk_response_unref (r);
  // Set even when the ping gave nothing, so a failure shows in the expectations and not as an
  // endless wait.
  n->done = true;
}

TEST_F (ManagerTest, SynchronousActionsInsideHandlers)
{
  // Without the fix the nested wait never ends: stop the program instead.
  std::atomic<bool> over{ false };
  std::thread watchdog ([&over] {
    // 600 rounds of 50 ms give the cases 30 seconds in total. A blocked wait inside a handler
    // keeps the main thread from ever reaching the checks, so this thread has to end the program,
    // and _exit does so without running destructors that could block as well.
    for (int i = 0; i < 600 && !over; i++)
      g_usleep (50000);
    if (!over)
      {
        fprintf (stderr, "a synchronous action inside a handler never got its answer\n");
        _exit (1);
      }
  });
  const struct {
    const char *name;
    std::function<void (Nested *)> start;
  } cases[] = {
    { "event handler",
        [this] (Nested *n) {
          // The handler must be attached before the event is sent.
          g_signal_connect_swapped (ami, "event", G_CALLBACK (nested_ping), n);
          server->send ("Event: Newchannel\r\nChannel: SIP/7\r\n\r\n");
        } },
    { "action callback",
        [this] (Nested *n) {
          lobusk_response_unref (lobusk_manager_reload (
              ami, nullptr, "5", [] (LobuskResponse *, gpointer data) { nested_ping ((Nested *) data); }, n,
              nullptr));
        } },
    { "connected after a reconnection",
        [this] (Nested *n) {
          // The fixture's connection already stands, so the signal can come from the reconnection
          // that the hang-up causes and not from the first connection.
          g_signal_connect_swapped (ami, "connected", G_CALLBACK (nested_ping), n);
          server->hang_up ();
        } },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      connect ();
      server->respond (success);
      Nested nested;
      nested.ami = ami;
      c.start (&nested);
      EXPECT_TRUE (poll_until ([&] { return nested.done; }));
      EXPECT_TRUE (nested.success);
      EXPECT_EQ (nested.message, "ok");
      g_object_unref (ami);
      ami = nullptr;
      server.reset ();
    }
  // The watchdog sees the flag within one 50 ms step. It must be joined, as destroying a running
  // std::thread terminates the program.
  over = true;
  watchdog.join ();
}

// Answers of awkward shapes: a value far longer than any buffer, bytes that
// are not UTF-8, and a server that closes the connection in the middle of
// its answer (the action then fails instead of waiting or succeeding).
TEST_F (ManagerTest, AnswersOfAwkwardShapes)
{
  // Longer than one read, within the line bound.
  const std::string long_value (60000, 'v');
  // The long line has 60007 characters with its header name, below the bound of 65536. The bytes
  // of the second case are invalid because 0xc3 would need a continuation byte and "(" is none.
  const struct {
    const char *name;
    std::string answer; // "ID" stands for the action's id
    bool hang_up;
    bool success;
    std::string value;
  } cases[] = {
    { "long line", "Response: Success\r\nActionID: ID\r\nValue: " + long_value + "\r\n\r\n", false, true,
        long_value },
    { "not UTF-8", "Response: Success\r\nActionID: ID\r\nValue: \xff\xfe\xc3(\r\n\r\n", false, true,
        "\xff\xfe\xc3(" },
    { "closed mid-answer", "Response: Success\r\nActionID: ID\r\nVal", true, false, "" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      connect ();
      Server *s = server.get ();
      std::string answer = c.answer;
      bool hang_up = c.hang_up;
      server->respond ([s, answer, hang_up] (const std::string &p) -> std::string {
        std::string text = answer;
        text.replace (text.find ("ID"), 2, header_of (p, "ActionID"));
        if (hang_up)
          std::thread ([s, text] {
            // Both calls take the lock that the responder runs under, so they are made from
            // another thread. The 20 ms between them let the reader meet the unfinished answer
            // before it meets the end of the connection.
            s->send (text);
            g_usleep (20000);
            s->hang_up ();
          }).detach ();
        return hang_up ? "" : text;
      });
      LobuskResponse *r = lobusk_manager_get_var (ami, nullptr, "X", nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE (r, nullptr);
      EXPECT_EQ (lobusk_response_success (r), c.success);
      if (c.success)
        {
          ASSERT_TRUE (G_VALUE_HOLDS_STRING (lobusk_response_value (r)));
          // The bytes must arrive unchanged, neither cut nor replaced.
          EXPECT_EQ (std::string (g_value_get_string (lobusk_response_value (r))), c.value);
        }
      lobusk_response_unref (r);
      g_object_unref (ami);
      ami = nullptr;
      server.reset ();
    }
}

// A server that has closed the connection before the reader noticed: the
// actions sent meanwhile fail with the socket's error, and the application
// goes on (no SIGPIPE ends it).
TEST_F (ManagerTest, SendingToAClosedConnectionFails)
{
  connect ();
  server->hang_up ();
  g_usleep (100000); // the server closes; the manager does not read meanwhile
  bool failed = false;
  // The first write after the peer has closed may still succeed, since the kernel learns of the
  // closed end from the reply to it. A later write then fails, so the test tries up to ten times.
  // It sleeps between tries and does not run the main loop, or the manager would notice the
  // hang-up and reconnect.
  for (int i = 0; i < 10 && !failed; i++)
    {
      // The error has to be null on entry, or the action refuses the call, so every round starts
      // with a fresh one.
      GError *error = nullptr;
      LobuskResponse *r = lobusk_manager_ping (ami, nullptr, ignore, nullptr, &error);
      ASSERT_NE (r, nullptr);
      if (!lobusk_response_success (r))
        {
          failed = true;
          EXPECT_NE (error, nullptr);
        }
      else
        EXPECT_EQ (error, nullptr);
      g_clear_error (&error);
      lobusk_response_unref (r);
      g_usleep (20000);
    }
  EXPECT_TRUE (failed);
}

// An application may let the manager go from its handlers: when the
// reconnection's "connected" or a hang-up's "disconnected" handler drops the
// last reference, the manager ends there and the reader and the
// reconnection leave it alone.
TEST_F (ManagerTest, HandlersMayDropTheManager)
{
  for (const char *signal : { "connected", "disconnected" })
    {
      SCOPED_TRACE (signal);
      connect ();
      bool gone = false;
      // The weak reference reports the moment the manager is disposed of, which the test could not
      // find out from the pointer itself.
      g_object_weak_ref (
          G_OBJECT (ami), [] (gpointer data, GObject *) { *(bool *) data = true; }, &gone);
      g_signal_connect (
          ami, signal, G_CALLBACK (+[] (LobuskManager *m, gpointer) { g_object_unref (m); }), nullptr);
      LobuskManager *dropped = ami;
      ami = nullptr; // the handler holds the only reference now
      server->hang_up ();
      EXPECT_TRUE (poll_until ([&] { return gone; }));
      // The loop runs on after the manager's end, so that a source or a pending reconnection that
      // still used it would come to light here.
      test_support::spin (50);
      // If the handler did not run, the reference is still held and is released here. Otherwise
      // the pointer is stale and must not be touched.
      if (!gone)
        g_object_unref (dropped);
      server.reset ();
    }
}

struct NewResult {
  // The callback may run on another thread, so the flag is atomic.
  std::atomic<bool> done{ false };
  LobuskManager *manager = nullptr;
};

void
on_new (LobuskManager *m, gpointer data)
{
  NewResult *r = (NewResult *) data;
  // The manager is stored before the flag is set. A test that sees the flag therefore also sees
  // the pointer, though the pointer itself is not atomic.
  r->manager = m;
  r->done = true;
}

TEST (Manager, NewAsyncConnectsOnAThreadOfItsOwn)
{
  Server server ("Asterisk Call Manager/2.0\r\n");
  NewResult result;
  // The result must outlive the callback, which is why the test waits for it before returning. The
  // manager that arrives is the test's to release.
  lobusk_manager_new_async ("127.0.0.1", server.port.c_str (), on_new, &result);
  ASSERT_TRUE (poll_until ([&] { return result.done.load (); }));
  ASSERT_NE (result.manager, nullptr);
  EXPECT_EQ (result.manager->api_major, 2);
  EXPECT_EQ (result.manager->api_minor, 0);
  g_object_unref (result.manager);
}

// The host and port are the manager's own: the caller may free its strings
// as soon as the call returns.
TEST (Manager, NewAsyncCopiesHostAndPort)
{
  Server server ("Asterisk Call Manager/2.1\r\n");
  NewResult result;
  gchar *host = g_strdup ("127.0.0.1");
  gchar *port = g_strdup (server.port.c_str ());
  // On one processor the new thread (which inherits the mask) starts only
  // once this one has spoilt and freed the strings.
  cpu_set_t all, one;
  // The allowed processors are saved first, both to choose one that this process may use and to
  // restore the mask later; processor 0 need not be among them.
  ASSERT_EQ (sched_getaffinity (0, sizeof all, &all), 0);
  CPU_ZERO (&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
    if (CPU_ISSET (cpu, &all))
      {
        CPU_SET (cpu, &one);
        break;
      }
  ASSERT_EQ (sched_setaffinity (0, sizeof one, &one), 0);
  lobusk_manager_new_async (host, port, on_new, &result);
  // The strings are overwritten before they are freed, because freed memory often keeps its
  // content for a while. A thread that still read them would try to connect to a host made of the
  // letter x and yield no manager.
  memset (host, 'x', strlen (host));
  memset (port, 'x', strlen (port));
  g_free (host);
  g_free (port);
  // The mask is restored before the wait, so the new thread can go on and later tests are not held
  // to one processor.
  sched_setaffinity (0, sizeof all, &all);
  ASSERT_TRUE (poll_until ([&] { return result.done.load (); }));
  ASSERT_NE (result.manager, nullptr);
  EXPECT_EQ (result.manager->api_minor, 1);
  g_object_unref (result.manager);
}

TEST (Manager, Enumerations)
{
  GEnumClass *masks = (GEnumClass *) g_type_class_ref (LOBUSK_TYPE_EVENT_MASK);
  EXPECT_STREQ (g_enum_get_value (masks, 64)->value_nick, "all");
  // The value 2 has no name of its own in the enumeration, although the events action accepts it
  // as a bit.
  EXPECT_EQ (g_enum_get_value (masks, 2), nullptr);
  g_type_class_unref (masks);
  EXPECT_STREQ (g_type_name (g_slist_get_type ()), "GSList");
  EXPECT_STREQ (g_type_name (LOBUSK_TYPE_RESPONSE), "LobuskResponse");
}

} // namespace
