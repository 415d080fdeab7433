// The Redis client against a real server on a loopback port, persistence
// off, started and stopped by the tests.
#include "loopback.h"
#include "log-capture.h"
#include "main-loop.h"

#include <xevandor/redis-client.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::free_port;
using test_support::port_open;

class Server {
public:
  int port;
  pid_t pid = -1;
  // The loopback address the server listens on.
  std::string host = "127.0.0.1";

  // Without a port, the server takes a free one, and another one when
  // that was taken before the server could bind it.
  explicit Server (int p = 0) : port (p ? p : free_port ())
  {
    for (int attempt = 1; !start () && p == 0 && attempt < 5; attempt++)
      port = free_port ();
  }
  // A server on PORT of the loopback address HOST.
  Server (const char *h, int p) : port (p), host (h)
  {
    start ();
  }
  ~Server ()
  {
    stop ();
  }
  // Starts the server on its port; false when it ended before listening.
  bool
  start ()
  {
    pid = fork ();
    if (pid == 0)
      {
        const std::string p = std::to_string (port);
        if (!freopen ("/dev/null", "w", stdout))
          _exit (127);
        execl (REDIS_SERVER, REDIS_SERVER, "--port", p.c_str (), "--bind", host.c_str (), "--save", "",
            "--appendonly", "no", "--dir", "/tmp", (char *) NULL);
        _exit (127);
      }
    for (int i = 0; i < 200 && !port_open (port, host.c_str ()); i++)
      {
        if (waitpid (pid, NULL, WNOHANG) == pid)
          {
            pid = -1;
            return false;
          }
        g_usleep (10000);
      }
    return true;
  }
  void
  stop ()
  {
    if (pid > 0)
      {
        kill (pid, SIGTERM);
        waitpid (pid, NULL, 0);
        pid = -1;
      }
  }
};

// Runs the default main context until *DONE or five seconds pass.
void
wait_for (const bool *done)
{
  test_support::run_until ([done] { return *done; }, 5);
}

struct Outcome {
  bool done = false;
  GAsyncResult *result = nullptr;
};

void
store (GObject *, GAsyncResult *result, gpointer data)
{
  auto *o = static_cast<Outcome *> (data);
  o->result = G_ASYNC_RESULT (g_object_ref (result));
  o->done = true;
}

bool
connect_client (RedisClient *client, int port, GError **error = nullptr, const char *host = "127.0.0.1")
{
  Outcome o;
  redis_client_connect_async (client, host, port, store, &o);
  wait_for (&o.done);
  const bool ok = redis_client_connect_finish (client, o.result, error);
  g_object_unref (o.result);
  return ok;
}

// The value of a command's outcome printed, or "error: MESSAGE", once it
// completed.
std::string
printed (RedisClient *client, Outcome &o)
{
  wait_for (&o.done);
  if (!o.done)
    return "no completion";
  GError *error = nullptr;
  GVariant *v = redis_client_command_finish (client, o.result, &error);
  g_object_unref (o.result);
  if (!v)
    {
      std::string out = std::string ("error: ") + error->message;
      g_error_free (error);
      return out;
    }
  gchar *text = g_variant_print (v, TRUE);
  std::string out = text;
  g_free (text);
  g_variant_unref (v);
  return out;
}

// Runs one command; returns its value printed, or "error: MESSAGE".
std::string
command (RedisClient *client, const char *format, ...)
{
  Outcome o;
  va_list args;
  va_start (args, format);
  redis_client_command_asyncv (client, store, &o, format, args);
  va_end (args);
  return printed (client, o);
}

TEST (RedisClient, CommandsAndTheirReplies)
{
  Server server;
  RedisClient *client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));

  struct {
    std::vector<const char *> args;
    std::string want;
  } cases[] = {
    { { "SET %s %s", "k", "v" }, "'OK'" },
    { { "GET %s", "k" }, "[byte 0x76]" },
    { { "GET %s", "missing" }, "@ms nothing" },
    { { "INCR %s", "n" }, "int64 1" },
    { { "RPUSH %s %s %s", "l", "a", "b" }, "int64 2" },
    { { "LRANGE %s 0 -1", "l" }, "[[byte 0x61], [0x62]]" },
    { { "LRANGE %s 0 -1", "nolist" }, "@av []" },
    { { "INCR %s", "k" }, "error: ERR value is not an integer or out of range" },
  };
  for (const auto &c : cases)
    {
      std::string got;
      switch (c.args.size ())
        {
        case 2:
          got = command (client, c.args[0], c.args[1]);
          break;
        case 3:
          got = command (client, c.args[0], c.args[1], c.args[2]);
          break;
        case 4:
          got = command (client, c.args[0], c.args[1], c.args[2], c.args[3]);
          break;
        }
      EXPECT_EQ (got, c.want) << c.args[0];
    }

  // A bulk reply holding a zero byte comes back whole.
  const char bytes[] = { 'a', 0, 'b' };
  command (client, "SET %s %b", "bin", bytes, (size_t) 3);
  EXPECT_EQ (command (client, "GET %s", "bin"), "[byte 0x61, 0x00, 0x62]");

  // A second connect is refused.
  GError *error = nullptr;
  EXPECT_FALSE (connect_client (client, server.port, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, REDIS_CLIENT_ERROR_INVALID_STATE);
  EXPECT_STREQ (error->message, "redis_client_connect_async() has already been called.");
  g_clear_error (&error);
  g_object_unref (client);
}

// Many requests in flight at once, commands and publishes mixed, each
// complete after the one issued before it, each from an idle callback of the
// caller's context (not from within the call that issued it).
TEST (RedisClient, RequestsInFlightCompleteInTheirOrder)
{
  Server server;
  RedisClient *client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));
  struct Order {
    RedisClient *client;
    std::vector<std::string> seen;
    bool issuing = true;
    bool completed_while_issuing = false;
  } order{ client, {}, true, false };
  const int n = 3000;
  for (int i = 0; i < n; i++)
    {
      if (i % 100 == 50)
        redis_client_publish_async (
            client, "nobody", "x", -1,
            +[] (GObject *, GAsyncResult *result, gpointer data) {
              auto *o = static_cast<Order *> (data);
              o->completed_while_issuing |= o->issuing;
              o->seen.push_back (
                  redis_client_publish_finish (o->client, result, NULL) ? "published" : "failed");
            },
            &order);
      else
        redis_client_command_async (
            client,
            +[] (GObject *, GAsyncResult *result, gpointer data) {
              auto *o = static_cast<Order *> (data);
              o->completed_while_issuing |= o->issuing;
              GVariant *v = redis_client_command_finish (o->client, result, NULL);
              o->seen.push_back (v ? std::to_string (g_variant_get_int64 (v)) : "error");
              if (v)
                g_variant_unref (v);
            },
            &order, "INCR %s", "counter");
    }
  order.issuing = false;
  test_support::run_until ([&] { return order.seen.size () >= size_t (n); }, 10);
  ASSERT_EQ (order.seen.size (), size_t (n));
  EXPECT_FALSE (order.completed_while_issuing);
  long counter = 0;
  for (int i = 0; i < n; i++)
    EXPECT_EQ (order.seen[i], i % 100 == 50 ? std::string ("published") : std::to_string (++counter))
        << "request " << i;
  g_object_unref (client);
}

// One thread's use of a client: INCRs of one key each awaited before the
// next is sent, then INCRs of another key all in flight at once, each
// reply's value recorded by a callback that must run on that thread's
// context, after the call that sent its command.
struct Paths {
  RedisClient *client;
  GMainContext *context; // the thread's own; NULL for the default one
  GThread *thread = nullptr;
  std::vector<long long> awaited, called;
  bool issuing = false;
  bool completed_while_issuing = false;
  bool completed_elsewhere = false;

  Paths (RedisClient *c, GMainContext *own) : client (c), context (own)
  {
  }

  static void
  record (Paths *p, GAsyncResult *result, std::vector<long long> &into)
  {
    p->completed_while_issuing |= p->issuing;
    GMainContext *context = p->context ? p->context : g_main_context_default ();
    p->completed_elsewhere |= g_thread_self () != p->thread || !g_main_context_is_owner (context);
    GVariant *v = redis_client_command_finish (p->client, result, NULL);
    into.push_back (v && g_variant_is_of_type (v, G_VARIANT_TYPE_INT64) ? g_variant_get_int64 (v) : -1);
    if (v)
      g_variant_unref (v);
  }

  void
  run (const char *awaited_key, const char *called_key, int n)
  {
    thread = g_thread_self ();
    for (int i = 0; i < n; i++)
      {
        issuing = true;
        redis_client_command_async (
            client,
            +[] (GObject *, GAsyncResult *result, gpointer data) {
              auto *p = static_cast<Paths *> (data);
              record (p, result, p->awaited);
            },
            this, "INCR %s", awaited_key);
        issuing = false;
        if (!test_support::run_until (
                context, [&] { return awaited.size () == size_t (i + 1); }, 10))
          return;
      }
    issuing = true;
    for (int i = 0; i < n; i++)
      redis_client_command_async (
          client,
          +[] (GObject *, GAsyncResult *result, gpointer data) {
            auto *p = static_cast<Paths *> (data);
            record (p, result, p->called);
          },
          this, "INCR %s", called_key);
    issuing = false;
    test_support::run_until (
        context, [&] { return called.size () == size_t (n); }, 10);
  }

  void
  expect_in_order (int n) const
  {
    ASSERT_EQ (awaited.size (), size_t (n));
    ASSERT_EQ (called.size (), size_t (n));
    for (int i = 0; i < n; i++)
      {
        EXPECT_EQ (awaited[i], i + 1) << "awaited request " << i;
        EXPECT_EQ (called[i], i + 1) << "request in flight " << i;
      }
    EXPECT_FALSE (completed_while_issuing);
    EXPECT_FALSE (completed_elsewhere);
  }
};

// Every reply comes back, in order, on the awaited path and on the path of
// many requests in flight at once, used from the thread that runs the
// client's context and, at the same time, from another thread, whose
// completions run on a context of its own.
TEST (RedisClient, AwaitedAndCallbackPathsDeliverEveryReplyInOrder)
{
  Server server;
  RedisClient *client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));
  const int n = 1000;

  Paths owner (client, nullptr);
  owner.run ("owner:awaited", "owner:called", n);
  owner.expect_in_order (n);

  Paths mine (client, nullptr), theirs (client, g_main_context_new ());
  std::atomic<bool> other_done{ false };
  std::thread other ([&] {
    g_main_context_push_thread_default (theirs.context);
    theirs.run ("other:awaited", "other:called", n);
    g_main_context_pop_thread_default (theirs.context);
    other_done = true;
  });
  mine.run ("mine:awaited", "mine:called", n);
  // The client's context goes on running for the other thread's commands.
  EXPECT_TRUE (poll_until ([&] { return other_done.load (); }, 30000));
  other.join ();
  mine.expect_in_order (n);
  theirs.expect_in_order (n);
  test_support::drain (theirs.context);
  g_main_context_unref (theirs.context);
  g_object_unref (client);
}

// The words of a format are the command's arguments, whatever formats
// them: a conversion adds to the word it stands in, runs of spaces make no
// empty word, an empty string still makes one, "%%" is a percent sign, and
// conversions of printf's own kinds work as well.
TEST (RedisClient, FormatsMakeTheirArguments)
{
  Server server;
  RedisClient *client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));
  const char bytes[] = { 'x', 0, 'y' };
  const std::string long_text (5000, 'L');
  struct {
    std::string got, want;
  } cases[] = {
    { command (client, "ECHO %s", "a b"), "[byte 0x61, 0x20, 0x62]" },
    { command (client, "ECHO a%sc", "b"), "[byte 0x61, 0x62, 0x63]" },
    { command (client, "ECHO %s", ""), "@ay []" },
    { command (client, "ECHO   %s  ", "q"), "[byte 0x71]" },
    { command (client, "ECHO 5%%"), "[byte 0x35, 0x25]" },
    { command (client, "ECHO %b", bytes, (size_t) 3), "[byte 0x78, 0x00, 0x79]" },
    { command (client, "ECHO %b%s", bytes, (size_t) 0, "z"), "[byte 0x7a]" },
    { command (client, "ECHO %d", 42), "[byte 0x34, 0x32]" },
    { command (client, "ECHO %s %s", "a", "b"), "error: ERR wrong number of arguments for 'echo' command" },
    { command (client, "ECHO a%%b%s%%", "c"), "[byte 0x61, 0x25, 0x62, 0x63, 0x25]" },
    // An argument larger than any buffer kept for short commands.
    { command (client, "SET long %s", long_text.c_str ()), "'OK'" },
    { command (client, "STRLEN long"), "int64 5000" },
    { command (client, "STRLEN %s%s", "lo", "ng"), "int64 5000" },
    // A command of more words than the short ones have.
    { command (client,
          "RPUSH list%s a b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3 4 5 6 7 8 9 %s", "", "0"),
        "int64 36" },
    { command (client, "LINDEX list -1"), "[byte 0x30]" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (c.got, c.want);

  // Integer conversions of every size give printf's decimal text, the
  // extremes included, inside a word or as one; with a flag or a width
  // they are printf's too.
  struct {
    std::string got;
    const char *want;
  } numbers[] = {
    { command (client, "ECHO key:%d", 0), "key:0" },
    { command (client, "ECHO %d", INT_MIN), "-2147483648" },
    { command (client, "ECHO %i!", INT_MAX), "2147483647!" },
    { command (client, "ECHO %u", UINT_MAX), "4294967295" },
    { command (client, "ECHO %u", -1), "4294967295" },
    { command (client, "ECHO %ld", LONG_MIN), "-9223372036854775808" },
    { command (client, "ECHO %lu", ULONG_MAX), "18446744073709551615" },
    { command (client, "ECHO %lld", LLONG_MIN), "-9223372036854775808" },
    { command (client, "ECHO %llu", ULLONG_MAX), "18446744073709551615" },
    { command (client, "ECHO %hd", 70000), "4464" },
    { command (client, "ECHO %hu", -1), "65535" },
    { command (client, "ECHO %hhd", 200), "-56" },
    { command (client, "ECHO %hhu", 300), "44" },
    { command (client, "ECHO %s:%d:%s%%", "a", -7, "b"), "a:-7:b%" },
    { command (client, "ECHO [%5d]", 42), "[   42]" },
    { command (client, "ECHO %+d", 42), "+42" },
  };
  for (const auto &c : numbers)
    EXPECT_EQ (c.got, command (client, "ECHO %s", c.want)) << c.want;
  g_object_unref (client);
}

// A command ends where its last word does, whatever the command sent just
// before it left behind in the room it was written in: hiredis reads a
// command it queues up to its end and one byte on, to see whether more
// words follow (a SUBSCRIBE's channels).  A SUBSCRIBE without channels
// sent right after a command of '$' signs is only refused by the server,
// and the connection goes on.
TEST (RedisClient, CommandsEndWhereTheirLastWordDoes)
{
  Server server;
  RedisClient *client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));
  const std::string dollars (64, '$');
  for (const char *one_word : { "SUBSCRIBE", "PSUBSCRIBE" })
    {
      Outcome echo, refused;
      redis_client_command_async (client, store, &echo, "ECHO %s", dollars.c_str ());
      redis_client_command_async (client, store, &refused, one_word);
      const std::string echoed = printed (client, echo);
      EXPECT_EQ (echoed, command (client, "ECHO %s", dollars.c_str ())) << one_word;
      EXPECT_EQ (printed (client, refused).rfind ("error: ERR wrong number of arguments", 0), 0u) << one_word;
      EXPECT_EQ (command (client, "PING"), "'PONG'") << one_word;
    }
  g_object_unref (client);
}

// A burst of replies where some callbacks keep their result to finish it
// later: each kept result still answers its own request.
TEST (RedisClient, ResultsKeptByTheirCallbacksKeepTheirReplies)
{
  Server server;
  RedisClient *client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));
  const int n = 200;
  std::vector<Outcome> kept (n);
  struct Count {
    RedisClient *client;
    int done = 0;
    std::vector<std::string> seen;
  } count{ client, 0, {} };
  for (int i = 0; i < n; i++)
    {
      const std::string value = std::to_string (i);
      if (i % 3 == 0)
        redis_client_command_async (client, store, &kept[i], "ECHO %s", value.c_str ());
      else
        redis_client_command_async (
            client,
            +[] (GObject *source, GAsyncResult *result, gpointer data) {
              auto *c = static_cast<Count *> (data);
              EXPECT_EQ (source, G_OBJECT (c->client));
              GObject *from = g_async_result_get_source_object (result);
              EXPECT_EQ (from, G_OBJECT (c->client));
              g_clear_object (&from);
              GVariant *v = redis_client_command_finish (c->client, result, NULL);
              gsize length = 0;
              const char *text
                  = v ? static_cast<const char *> (g_variant_get_fixed_array (v, &length, 1)) : "";
              c->seen.emplace_back (text, length);
              if (v)
                g_variant_unref (v);
              c->done++;
            },
            &count, "ECHO %s", value.c_str ());
    }
  const gint64 end = g_get_monotonic_time () + 10 * G_USEC_PER_SEC;
  while (count.done < n - (n + 2) / 3 && g_get_monotonic_time () < end)
    g_main_context_iteration (NULL, TRUE);
  ASSERT_EQ (count.done, n - (n + 2) / 3);
  size_t next = 0;
  for (int i = 0; i < n; i++)
    {
      if (i % 3 != 0)
        {
          EXPECT_EQ (count.seen[next++], std::to_string (i));
          continue;
        }
      ASSERT_TRUE (kept[i].done) << i;
      GVariant *v = redis_client_command_finish (client, kept[i].result, NULL);
      ASSERT_NE (v, nullptr) << i;
      gsize length = 0;
      const char *text = static_cast<const char *> (g_variant_get_fixed_array (v, &length, 1));
      EXPECT_EQ (std::string (text, length), std::to_string (i));
      g_variant_unref (v);
      g_object_unref (kept[i].result);
    }
  g_object_unref (client);
}

TEST (RedisClient, ErrorDomainAndEnumeration)
{
  EXPECT_STREQ (g_quark_to_string (REDIS_CLIENT_ERROR), "redis-client-error-quark");
  EXPECT_STREQ (g_type_name (redis_client_error_get_type ()), "RedisClientError");
  GEnumClass *klass = G_ENUM_CLASS (g_type_class_ref (redis_client_error_get_type ()));
  EXPECT_STREQ (g_enum_get_value (klass, REDIS_CLIENT_ERROR_HIREDIS)->value_nick, "HIREDIS");
  g_type_class_unref (klass);
}

TEST (RedisClient, ConnectionErrors)
{
  RedisClient *client = redis_client_new ();
  // Nothing listens on a port just freed.
  GError *error = nullptr;
  EXPECT_FALSE (connect_client (client, free_port (), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, REDIS_CLIENT_ERROR_HIREDIS);
  g_clear_error (&error);
  EXPECT_EQ (command (client, "PING"), "error: Not connected to redis.");
  g_object_unref (client);

  // Port 0 means the standard port: a server on it at a loopback address
  // of the test's own, so that a server already on the machine's standard
  // port is neither needed nor disturbed.
  Server standard ("127.63.79.1", 6379);
  ASSERT_GT (standard.pid, 0);
  client = redis_client_new ();
  EXPECT_TRUE (connect_client (client, 0, nullptr, "127.63.79.1"));
  EXPECT_EQ (command (client, "PING"), "'PONG'");
  g_object_unref (client);
}

TEST (RedisClient, ReconnectsAfterTheServerRestarts)
{
  Server server;
  RedisClient *client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));
  EXPECT_EQ (command (client, "PING"), "'PONG'");
  // The disconnection is a debug message, not a line on standard error.
  std::vector<std::string> debug;
  {
    LogCapture log ("Xevandor", G_LOG_LEVEL_DEBUG);
    testing::internal::CaptureStderr ();
    server.stop ();
    EXPECT_EQ (command (client, "PING"), "error: Missing reply from redis.");
    EXPECT_EQ (testing::internal::GetCapturedStderr (), "");
    debug = log.lines;
  }
  EXPECT_EQ (debug, std::vector<std::string>{ "redis_client_disconnect_cb" });
  server.start ();
  ASSERT_TRUE (connect_client (client, server.port));
  EXPECT_EQ (command (client, "PING"), "'PONG'");
  g_object_unref (client);
}

// Commands sent one at a time while the server reads nothing fill both
// ends' socket buffers, so that a write takes part of what was queued, or
// nothing, and the rest waits for room; once the server reads again,
// every command has arrived whole, once and in order.
TEST (RedisClient, CommandsQueuedWhileTheServerStallsArriveWholeAndInOrder)
{
  Server server;
  RedisClient *client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));
  ASSERT_EQ (command (client, "DEL %s", "log"), "int64 0");
  struct Appended {
    RedisClient *client;
    std::vector<gint64> lengths;
  } appended{ client, {} };
  // 16 MB in pieces of 1000 bytes, each telling its number.
  const int n = 16384;
  const size_t size = 1000;
  std::string want;
  // The server goes on whatever happens below.
  struct Resume {
    pid_t pid;
    ~Resume ()
    {
      kill (pid, SIGCONT);
    }
  } resume{ server.pid };
  ASSERT_EQ (kill (server.pid, SIGSTOP), 0);
  for (int i = 0; i < n; i++)
    {
      std::string piece = std::to_string (i) + ":";
      piece.resize (size, static_cast<char> ('a' + i % 26));
      want += piece;
      redis_client_command_async (
          client,
          +[] (GObject *, GAsyncResult *result, gpointer data) {
            auto *a = static_cast<Appended *> (data);
            GVariant *v = redis_client_command_finish (a->client, result, NULL);
            a->lengths.push_back (
                v && g_variant_is_of_type (v, G_VARIANT_TYPE_INT64) ? g_variant_get_int64 (v) : -1);
            if (v)
              g_variant_unref (v);
          },
          &appended, "APPEND %s %b", "log", piece.data (), piece.size ());
      // The command goes out, as far as the socket takes it, before the
      // next one is queued.
      g_main_context_iteration (NULL, FALSE);
    }
  EXPECT_TRUE (appended.lengths.empty ());
  ASSERT_EQ (kill (server.pid, SIGCONT), 0);
  test_support::run_until ([&] { return appended.lengths.size () >= size_t (n); }, 60);
  ASSERT_EQ (appended.lengths.size (), size_t (n));
  for (int i = 0; i < n; i++)
    ASSERT_EQ (appended.lengths[i], gint64 ((i + 1) * size)) << "command " << i;
  Outcome o;
  redis_client_command_async (client, store, &o, "GET %s", "log");
  wait_for (&o.done);
  ASSERT_TRUE (o.done);
  GVariant *v = redis_client_command_finish (client, o.result, NULL);
  g_object_unref (o.result);
  ASSERT_NE (v, nullptr);
  gsize length = 0;
  const auto *bytes = static_cast<const char *> (g_variant_get_fixed_array (v, &length, 1));
  EXPECT_TRUE (std::string (bytes, length) == want) << "the server holds " << length << " bytes";
  g_variant_unref (v);
  g_object_unref (client);
}

struct Received {
  std::vector<std::string> log;
};

TEST (RedisClient, PublishAndSubscribeBetweenTwoClients)
{
  Server server;
  RedisClient *publisher = redis_client_new ();
  RedisClient *subscriber = redis_client_new ();
  ASSERT_TRUE (connect_client (publisher, server.port));
  ASSERT_TRUE (connect_client (subscriber, server.port));

  Received got;
  auto first = +[] (RedisClient *, GVariant *message, gpointer data) {
    gsize n = 0;
    auto *bytes = static_cast<const char *> (g_variant_get_fixed_array (message, &n, 1));
    static_cast<Received *> (data)->log.push_back ("1:" + std::string (bytes, n));
  };
  auto second = +[] (RedisClient *, GVariant *message, gpointer data) {
    gsize n = 0;
    auto *bytes = static_cast<const char *> (g_variant_get_fixed_array (message, &n, 1));
    static_cast<Received *> (data)->log.push_back ("2:" + std::string (bytes, n));
  };
  const guint id1 = redis_client_subscribe (subscriber, "news", first, &got, NULL);
  const guint id2 = redis_client_subscribe (subscriber, "news", second, &got, NULL);
  EXPECT_EQ (id1, 1u);
  EXPECT_EQ (id2, 2u);
  // One SUBSCRIBE for the channel, whatever the number of subscriptions.
  for (int i = 0;
       i < 50
       && command (publisher, "PUBSUB NUMSUB %s", "news") != "[<[byte 0x6e, 0x65, 0x77, 0x73]>, <int64 1>]";
       i++)
    g_usleep (10000);
  EXPECT_EQ (command (publisher, "PUBSUB NUMSUB %s", "news"), "[<[byte 0x6e, 0x65, 0x77, 0x73]>, <int64 1>]");

  auto publish = [&] (const char *message, gssize length) {
    Outcome o;
    redis_client_publish_async (publisher, "news", message, length, store, &o);
    wait_for (&o.done);
    EXPECT_TRUE (redis_client_publish_finish (publisher, o.result, NULL));
    g_object_unref (o.result);
  };
  publish ("hello", -1);
  publish ("abcdef", 3);
  test_support::run_until ([&got] { return got.log.size () >= 4; }, 5);
  EXPECT_EQ (got.log, (std::vector<std::string>{ "1:hello", "2:hello", "1:abc", "2:abc" }));

  // Dropping one subscription keeps the channel; dropping the last leaves it.
  redis_client_unsubscribe (subscriber, id1);
  EXPECT_EQ (command (publisher, "PUBSUB NUMSUB %s", "news"), "[<[byte 0x6e, 0x65, 0x77, 0x73]>, <int64 1>]");
  redis_client_unsubscribe (subscriber, id2);
  std::string numsub;
  poll_until ([&] {
    numsub = command (publisher, "PUBSUB NUMSUB %s", "news");
    return numsub.find ("int64 0") != std::string::npos;
  });
  EXPECT_NE (numsub.find ("int64 0"), std::string::npos) << numsub;
  // Ids are never reused.
  EXPECT_EQ (redis_client_subscribe (subscriber, "other", first, &got, NULL), 3u);

  g_object_unref (subscriber);
  g_object_unref (publisher);
}

// Publishes MESSAGE on CHANNEL; returns "ok" or "error: MESSAGE".
std::string
publish_outcome (RedisClient *client, const char *channel, const char *message)
{
  Outcome o;
  redis_client_publish_async (client, channel, message, -1, store, &o);
  wait_for (&o.done);
  if (!o.done)
    return "no completion";
  GError *error = nullptr;
  const bool ok = redis_client_publish_finish (client, o.result, &error);
  g_object_unref (o.result);
  if (ok)
    return "ok";
  std::string out = std::string ("error: ") + (error ? error->message : "none");
  g_clear_error (&error);
  return out;
}

// Polls the server until CHANNEL has WANT subscribers; returns the last
// PUBSUB NUMSUB answer.
std::string
wait_for_subscribers (RedisClient *peer, const char *channel, int want)
{
  const std::string suffix = "<int64 " + std::to_string (want) + ">]";
  std::string numsub;
  poll_until ([&] {
    numsub = command (peer, "PUBSUB NUMSUB %s", channel);
    return numsub.size () >= suffix.size ()
           && numsub.compare (numsub.size () - suffix.size (), suffix.size (), suffix) == 0;
  });
  return numsub;
}

// Runs the default main context until GOT holds N messages or five seconds
// pass.
void
wait_for_messages (const Received &got, size_t n)
{
  test_support::run_until ([&] { return got.log.size () >= n; }, 5);
}

TEST (RedisClient, SubscriptionsReceiveOnEveryLaterConnection)
{
  Server server;
  RedisClient *publisher = redis_client_new ();
  ASSERT_TRUE (connect_client (publisher, server.port));

  // Subscribed to before the client has any connection.
  RedisClient *subscriber = redis_client_new ();
  Received got;
  redis_client_subscribe (
      subscriber, "news",
      +[] (RedisClient *, GVariant *message, gpointer data) {
        gsize n = 0;
        auto *bytes = static_cast<const char *> (g_variant_get_fixed_array (message, &n, 1));
        static_cast<Received *> (data)->log.push_back (std::string (bytes, n));
      },
      &got, NULL);
  ASSERT_TRUE (connect_client (subscriber, server.port));
  EXPECT_EQ (wait_for_subscribers (publisher, "news", 1), "[<[byte 0x6e, 0x65, 0x77, 0x73]>, <int64 1>]");
  EXPECT_EQ (publish_outcome (publisher, "news", "first"), "ok");
  wait_for_messages (got, 1);
  EXPECT_EQ (got.log, (std::vector<std::string>{ "first" }));

  // The server restarts: once the subscriber has noticed and connected
  // again, its subscription receives again.
  server.stop ();
  server.start ();
  g_object_unref (publisher);
  publisher = redis_client_new ();
  ASSERT_TRUE (connect_client (publisher, server.port));
  bool reconnected = false;
  for (int i = 0; i < 200 && !reconnected; i++)
    {
      g_main_context_iteration (NULL, FALSE);
      GError *error = nullptr;
      reconnected = connect_client (subscriber, server.port, &error);
      if (!reconnected)
        {
          ASSERT_TRUE (g_error_matches (error, REDIS_CLIENT_ERROR, REDIS_CLIENT_ERROR_INVALID_STATE))
              << error->message;
          g_error_free (error);
          g_usleep (10000);
        }
    }
  ASSERT_TRUE (reconnected);
  EXPECT_EQ (wait_for_subscribers (publisher, "news", 1), "[<[byte 0x6e, 0x65, 0x77, 0x73]>, <int64 1>]");
  EXPECT_EQ (publish_outcome (publisher, "news", "second"), "ok");
  wait_for_messages (got, 2);
  EXPECT_EQ (got.log, (std::vector<std::string>{ "first", "second" }));

  g_object_unref (subscriber);
  g_object_unref (publisher);
}

TEST (RedisClient, PublishFailuresAreReported)
{
  Server server;
  RedisClient *client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));
  EXPECT_EQ (publish_outcome (client, "news", "hello"), "ok");

  // The server refuses a publish on a connection that subscribes (and the
  // connection does not survive it): that publish is no success.
  Received got;
  redis_client_subscribe (
      client, "news", +[] (RedisClient *, GVariant *, gpointer) {}, &got, NULL);
  const std::string refused = publish_outcome (client, "news", "hello");
  EXPECT_EQ (refused.rfind ("error: ", 0), 0u) << refused;
  g_object_unref (client);

  client = redis_client_new ();
  ASSERT_TRUE (connect_client (client, server.port));
  server.stop ();
  EXPECT_EQ (publish_outcome (client, "news", "hello"), "error: Missing reply from redis.");
  g_object_unref (client);
}

// A peer that answers every command with the bytes of REPLY.
class RawPeer {
public:
  explicit RawPeer (std::string reply) : reply_ (std::move (reply))
  {
    listener_ = socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    bind (listener_, reinterpret_cast<sockaddr *> (&a), sizeof a);
    listen (listener_, 1);
    socklen_t len = sizeof a;
    getsockname (listener_, reinterpret_cast<sockaddr *> (&a), &len);
    port = ntohs (a.sin_port);
    thread_ = g_thread_new ("raw-peer", serve, this);
  }
  ~RawPeer ()
  {
    shutdown (listener_, SHUT_RDWR);
    close (listener_);
    g_thread_join (thread_);
  }
  int port;

private:
  static gpointer
  serve (gpointer data)
  {
    auto *self = static_cast<RawPeer *> (data);
    int c = accept (self->listener_, NULL, NULL);
    if (c < 0)
      return NULL;
    char buf[512];
    while (read (c, buf, sizeof buf) > 0)
      if (write (c, self->reply_.data (), self->reply_.size ()) < 0)
        break;
    close (c);
    return NULL;
  }
  std::string reply_;
  int listener_;
  GThread *thread_;
};

TEST (RedisClient, StatusThatIsNotTextIsAnInvalidReply)
{
  struct {
    const char *reply;
    const char *want;
  } cases[] = {
    { "+\xff\xfe\r\n", "error: Invalid reply from redis." },
    { "*2\r\n+OK\r\n+\xc3\x28\r\n", "error: Invalid reply from redis." },
    { "+caf\xc3\xa9\r\n", "'caf\xc3\xa9'" },
  };
  for (const auto &c : cases)
    {
      RawPeer peer (c.reply);
      RedisClient *client = redis_client_new ();
      ASSERT_TRUE (connect_client (client, peer.port));
      EXPECT_EQ (command (client, "PING"), c.want) << c.reply;
      g_object_unref (client);
    }
}

// A reply that no command waits for is a fault of the server: the
// connection closes, the program goes on, and the commands after it fail
// for want of a connection.  On a subscribing connection, so is a message
// that is not the array of texts the server sends for a subscription.
TEST (RedisClient, RepliesNobodyAskedForCloseTheConnection)
{
  struct {
    const char *reply;
    const char *first;
  } cases[] = {
    { ":1\r\n:2\r\n:3\r\n", "int64 1" },
    { "+OK\r\n+OK\r\n+OK\r\n", "'OK'" },
    { "$1\r\na\r\n*2\r\n:1\r\n:2\r\n", "[byte 0x61]" },
    { "-ERR one\r\n-ERR two\r\n", "error: ERR one" },
  };
  for (const auto &c : cases)
    {
      RawPeer peer (c.reply);
      RedisClient *client = redis_client_new ();
      ASSERT_TRUE (connect_client (client, peer.port));
      EXPECT_EQ (command (client, "GET k"), c.first) << c.reply;
      EXPECT_EQ (command (client, "GET k"), "error: Not connected to redis.") << c.reply;
      g_object_unref (client);
    }
  const char *messages[] = {
    "*1\r\n:1\r\n",
    "*0\r\n",
    "*3\r\n:1\r\n$4\r\nnews\r\n:1\r\n",
    "*3\r\n$9\r\nsubscribe\r\n*0\r\n:1\r\n",
    "*3\r\n$11\r\nunsubscribe\r\n$4\r\nnews\r\n$1\r\n0\r\n",
  };
  for (const char *m : messages)
    {
      RawPeer peer (m);
      RedisClient *client = redis_client_new ();
      ASSERT_TRUE (connect_client (client, peer.port));
      const guint id = redis_client_subscribe (
          client, "news", +[] (RedisClient *, GVariant *, gpointer) {}, nullptr, nullptr);
      if (std::string (m).find ("unsubscribe") != std::string::npos)
        redis_client_unsubscribe (client, id);
      EXPECT_EQ (command (client, "PING").rfind ("error: ", 0), 0u) << m;
      g_object_unref (client);
    }
}

// A peer that answers the first command with PREFIX and then, while the
// client reads, BODY; ENDLESS repeats BODY until the client goes.
class StreamingPeer {
public:
  StreamingPeer (std::string prefix, std::string body, bool endless)
      : prefix_ (std::move (prefix)), body_ (std::move (body)), endless_ (endless)
  {
    listener_ = socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = test_support::loopback_address (0);
    bind (listener_, reinterpret_cast<sockaddr *> (&a), sizeof a);
    listen (listener_, 1);
    socklen_t len = sizeof a;
    getsockname (listener_, reinterpret_cast<sockaddr *> (&a), &len);
    port = ntohs (a.sin_port);
    thread_ = std::thread ([this] { serve (); });
  }
  ~StreamingPeer ()
  {
    shutdown (listener_, SHUT_RDWR);
    close (listener_);
    thread_.join ();
  }
  int port;
  // Bytes of BODY the peer wrote.
  std::atomic<size_t> sent{ 0 };

private:
  void
  serve ()
  {
    int c = accept (listener_, NULL, NULL);
    if (c < 0)
      return;
    char buf[512];
    if (read (c, buf, sizeof buf) > 0 && send (c, prefix_.data (), prefix_.size (), MSG_NOSIGNAL) >= 0)
      do
        {
          if (send (c, body_.data (), body_.size (), MSG_NOSIGNAL) < 0)
            break;
          sent += body_.size ();
        }
      while (endless_);
    while (read (c, buf, sizeof buf) > 0)
      ;
    close (c);
  }
  std::string prefix_, body_;
  bool endless_;
  int listener_;
  std::thread thread_;
};

// One reply holds at most "max-reply-bytes": a string announced longer, an
// array of more elements than its pointers may take, or a line that grows
// past it fails the command and closes the connection as soon as the
// server says so, whatever follows; replies within the bound arrive whole,
// however many reads they take.
TEST (RedisClient, RepliesAreBoundedAsSoonAsTheyAreAnnounced)
{
  const std::string block (64 * 1024, 'x');
  const guint64 mib = 1024 * 1024;
  struct {
    const char *prefix;
    guint64 bound; // 0: the default
    const char *want;
  } refused[] = {
    { "$1000000000\r\n", 0, "error: A reply of the server would hold more than the 67108864 bytes allowed." },
    { "$1048577\r\n", mib, "error: A reply of the server would hold more than the 1048576 bytes allowed." },
    { "+", mib, "error: A reply of the server would hold more than the 1048576 bytes allowed." },
    { "*2\r\n$600000\r\n", mib, nullptr },
    { "*2\r\n*1\r\n$1048000\r\n", mib, nullptr },
    { "*200000\r\n", mib, nullptr },
  };
  for (const auto &c : refused)
    {
      // A string of 600000 bytes, then one of its own length again: the
      // two together are past the bound.
      std::string prefix = c.prefix;
      if (prefix == "*2\r\n$600000\r\n")
        prefix += std::string (600000, 'y') + "\r\n$600000\r\n";
      StreamingPeer peer (prefix, block, true);
      RedisClient *client = redis_client_new ();
      if (c.bound)
        g_object_set (client, "max-reply-bytes", c.bound, NULL);
      ASSERT_TRUE (connect_client (client, peer.port));
      const std::string got = command (client, "GET k");
      if (c.want)
        EXPECT_EQ (got, c.want) << c.prefix;
      else
        EXPECT_EQ (got.rfind ("error: A reply of the server would hold more than", 0), 0u) << got;
      EXPECT_EQ (command (client, "GET k"), "error: Not connected to redis.") << c.prefix;
      g_object_unref (client);
    }

  guint64 bound = 0;
  RedisClient *client = redis_client_new ();
  g_object_get (client, "max-reply-bytes", &bound, NULL);
  EXPECT_EQ (bound, 64 * mib);
  g_object_unref (client);

  // Within the bound: a long string and a long status line, each over
  // many reads, and the command after them.
  const std::string text (3 * mib, 'z');
  struct {
    std::string prefix, body;
  } whole[] = {
    { "$" + std::to_string (text.size ()) + "\r\n", text + "\r\n" },
    { "+", text + "\r\n" },
  };
  for (const auto &c : whole)
    {
      StreamingPeer peer (c.prefix, c.body, false);
      RedisClient *client = redis_client_new ();
      g_object_set (client, "max-reply-bytes", 4 * mib, NULL);
      ASSERT_TRUE (connect_client (client, peer.port));
      Outcome o;
      redis_client_command_async (client, store, &o, "GET k");
      wait_for (&o.done);
      ASSERT_TRUE (o.done);
      GError *error = nullptr;
      GVariant *v = redis_client_command_finish (client, o.result, &error);
      g_object_unref (o.result);
      ASSERT_NE (v, nullptr) << error->message;
      gsize size = 0;
      const char *data = c.prefix[0] == '$'
                             ? static_cast<const char *> (g_variant_get_fixed_array (v, &size, 1))
                             : g_variant_get_string (v, &size);
      EXPECT_EQ (std::string (data, size), text);
      g_variant_unref (v);
      g_object_unref (client);
    }
}

// A subscription callback may drop the last reference to its client: the
// other callbacks of the channel still run, and the subscriptions' data is
// released only after them.
TEST (RedisClient, CallbackMayDropTheLastReference)
{
  Server server;
  RedisClient *publisher = redis_client_new ();
  ASSERT_TRUE (connect_client (publisher, server.port));
  RedisClient *subscriber = redis_client_new ();
  ASSERT_TRUE (connect_client (subscriber, server.port));
  struct Log {
    std::vector<std::string> events;
    RedisClient *client;
  } log{ {}, subscriber };
  struct Tagged {
    Log *log;
    const char *name;
  } first{ &log, "first" }, second{ &log, "second" };
  auto released = +[] (gpointer data) {
    auto *t = static_cast<Tagged *> (data);
    t->log->events.push_back (std::string ("released ") + t->name);
  };
  redis_client_subscribe (
      subscriber, "news",
      +[] (RedisClient *, GVariant *, gpointer data) {
        auto *t = static_cast<Tagged *> (data);
        t->log->events.push_back (t->name);
        g_clear_object (&t->log->client);
      },
      &first, released);
  redis_client_subscribe (
      subscriber, "news",
      +[] (RedisClient *, GVariant *, gpointer data) {
        auto *t = static_cast<Tagged *> (data);
        t->log->events.push_back (t->name);
      },
      &second, released);
  EXPECT_EQ (wait_for_subscribers (publisher, "news", 1), "[<[byte 0x6e, 0x65, 0x77, 0x73]>, <int64 1>]");
  EXPECT_EQ (publish_outcome (publisher, "news", "bye"), "ok");
  poll_until ([&log] { return log.events.size () >= 4; });
  ASSERT_EQ (log.events.size (), 4u);
  EXPECT_EQ (log.events[0], "first");
  EXPECT_EQ (log.events[1], "second");
  std::vector<std::string> rest (log.events.begin () + 2, log.events.end ());
  std::sort (rest.begin (), rest.end ());
  EXPECT_EQ (rest, (std::vector<std::string>{ "released first", "released second" }));
  EXPECT_EQ (log.client, nullptr);
  g_object_unref (publisher);
}

} // namespace
