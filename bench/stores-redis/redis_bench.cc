// SET and GET round trips per second, one request in flight at a time,
// through the client and through redis-benchmark -c 1 -P 1 (the anchor)
// against one redis-server it starts on loopback; then the same count of
// SETs and of GETs all in flight at once (pipelined), through the client
// and through a plain hiredis loop (the anchor: every command appended to
// the connection's buffer, then every reply read) on a connection of its
// own.  The sides alternate round by round (BENCH_ROUNDS, 7 by default),
// best and median compared.  Last, the client CPU time per SET of a
// million SETs in flight at once, against the same hiredis loop, and of
// SETs one at a time (each awaited before the next is sent), against
// hiredis's blocking client (the row's target) and against its
// asynchronous client driven by its own GLib adapter and by the least
// source that can drive it, the floor of any client on that interface,
// each on a main context of its own; and what two idle sources on the
// client's context add to its SETs.
// Every pipelined and awaited run checks that each of its replies came
// back as it should.
//
//     xevandor_bench
#include <xevandor/redis-client.h>

#include <hiredis/adapters/glib.h>
#include <hiredis/async.h>
#include <hiredis/hiredis.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "loopback.h"
#include "rounds.h"

namespace {

const int requests = 20000;
// The SETs of one round of the awaited rows.
const int awaited_round = 5000;
// The pipeline whose client CPU is measured.
const int long_pipeline = 1000000;

using test_support::free_port;

struct Loop {
  RedisClient *client;
  int left;
  bool set;
  bool done;
};

void
next (GObject *, GAsyncResult *result, gpointer data)
{
  auto *l = static_cast<Loop *> (data);
  if (result)
    {
      GVariant *v = redis_client_command_finish (l->client, result, NULL);
      if (v)
        g_variant_unref (v);
    }
  if (l->left-- == 0)
    {
      l->done = true;
      return;
    }
  if (l->set)
    redis_client_command_async (l->client, next, l, "SET %s %s", "key:bench", "xxx");
  else
    redis_client_command_async (l->client, next, l, "GET %s", "key:bench");
}

double
ours (RedisClient *client, bool set)
{
  Loop l{ client, requests, set, false };
  const gint64 t0 = g_get_monotonic_time ();
  next (NULL, NULL, &l);
  while (!l.done)
    g_main_context_iteration (NULL, TRUE);
  return requests / ((g_get_monotonic_time () - t0) / 1e6);
}

double
theirs (int port, const char *test)
{
  const std::string cmd = "redis-benchmark -h 127.0.0.1 -p " + std::to_string (port) + " -n "
                          + std::to_string (requests) + " -c 1 -P 1 -q -t " + test;
  FILE *p = popen (cmd.c_str (), "r");
  char buf[512];
  double rps = 0;
  while (p && fgets (buf, sizeof buf, p))
    {
      const char *colon = strrchr (buf, ':');
      if (colon)
        rps = atof (colon + 1);
    }
  if (p)
    pclose (p);
  return rps;
}

struct Pipeline {
  RedisClient *client;
  int left;
  int ok;
};

// The client CPU time of this process, in seconds.
double
cpu_seconds ()
{
  struct timespec t;
  clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// One pipelined run: every request of it in flight at once.
struct Run {
  double rate;   // requests per second
  double cpu_us; // client CPU per request, in microseconds
  int ok;        // replies that were the server's "OK" (SETs) or a value (GETs)
};

// A SET's key is "key:bench", or with DISTINCT "key:<i>" for the i-th SET,
// formatted by the client from the number.
Run
ours_pipelined (RedisClient *client, bool set, int count, bool distinct = false)
{
  Pipeline p{ client, count, 0 };
  const double c0 = cpu_seconds ();
  const gint64 t0 = g_get_monotonic_time ();
  for (int i = 0; i < count; i++)
    {
      GAsyncReadyCallback done = [] (GObject *, GAsyncResult *result, gpointer data) {
        auto *p = static_cast<Pipeline *> (data);
        GVariant *v = redis_client_command_finish (p->client, result, NULL);
        if (v)
          {
            if (g_variant_is_of_type (v, G_VARIANT_TYPE_STRING)
                    ? strcmp (g_variant_get_string (v, NULL), "OK") == 0
                    : g_variant_is_of_type (v, G_VARIANT_TYPE_BYTESTRING))
              p->ok++;
            g_variant_unref (v);
          }
        p->left--;
      };
      if (set && distinct)
        redis_client_command_async (client, done, &p, "SET key:%d %s", i, "xxx");
      else if (set)
        redis_client_command_async (client, done, &p, "SET %s %s", "key:bench", "xxx");
      else
        redis_client_command_async (client, done, &p, "GET %s", "key:bench");
    }
  while (p.left > 0)
    g_main_context_iteration (NULL, TRUE);
  const double wall = (g_get_monotonic_time () - t0) / 1e6;
  return Run{ count / wall, (cpu_seconds () - c0) * 1e6 / count, p.ok };
}

// The same through hiredis's blocking interface: append every command,
// then read every reply.
Run
theirs_pipelined (redisContext *c, bool set, int count, bool distinct = false)
{
  const double c0 = cpu_seconds ();
  const gint64 t0 = g_get_monotonic_time ();
  for (int i = 0; i < count; i++)
    {
      if (set && distinct)
        redisAppendCommand (c, "SET key:%d %s", i, "xxx");
      else if (set)
        redisAppendCommand (c, "SET %s %s", "key:bench", "xxx");
      else
        redisAppendCommand (c, "GET %s", "key:bench");
    }
  int ok = 0;
  for (int i = 0; i < count; i++)
    {
      void *reply = NULL;
      if (redisGetReply (c, &reply) != REDIS_OK)
        return Run{ 0, 0, ok };
      auto *r = static_cast<redisReply *> (reply);
      if (set ? r->type == REDIS_REPLY_STATUS && strcmp (r->str, "OK") == 0 : r->type == REDIS_REPLY_STRING)
        ok++;
      freeReplyObject (reply);
    }
  const double wall = (g_get_monotonic_time () - t0) / 1e6;
  return Run{ count / wall, (cpu_seconds () - c0) * 1e6 / count, ok };
}

// SETs one at a time, each awaited before the next goes: through the
// client, the main context run until the reply's callback came.
Run
ours_awaited (RedisClient *client, int count)
{
  struct Await {
    RedisClient *client;
    bool done;
    int ok;
  } a{ client, false, 0 };
  const double c0 = cpu_seconds ();
  const gint64 t0 = g_get_monotonic_time ();
  for (int i = 0; i < count; i++)
    {
      a.done = false;
      redis_client_command_async (
          client,
          [] (GObject *, GAsyncResult *result, gpointer data) {
            auto *a = static_cast<Await *> (data);
            GVariant *v = redis_client_command_finish (a->client, result, NULL);
            if (v)
              {
                if (g_variant_is_of_type (v, G_VARIANT_TYPE_STRING)
                    && strcmp (g_variant_get_string (v, NULL), "OK") == 0)
                  a->ok++;
                g_variant_unref (v);
              }
            a->done = true;
          },
          &a, "SET %s %s", "key:bench", "xxx");
      while (!a.done)
        g_main_context_iteration (NULL, TRUE);
    }
  const double wall = (g_get_monotonic_time () - t0) / 1e6;
  return Run{ count / wall, (cpu_seconds () - c0) * 1e6 / count, a.ok };
}

// A source that polls a socket for nothing and never dispatches, as an
// idle connection's would.
struct IdleSource {
  GSource source;
  GPollFD poll;
};

// SETs one at a time through the client, as ours_awaited() sends them,
// with two idle sources on its main context, each polling one of FDS:
// what other connections' sources on that context cost it.
Run
ours_awaited_beside (RedisClient *client, int count, const int fds[2])
{
  static GSourceFuncs funcs = { [] (GSource *, gint *timeout) -> gboolean {
                                 *timeout = -1;
                                 return FALSE;
                               },
    [] (GSource *) -> gboolean { return FALSE; },
    [] (GSource *, GSourceFunc, gpointer) -> gboolean { return TRUE; }, NULL, NULL, NULL };
  GSource *idle[2];
  for (int i = 0; i < 2; i++)
    {
      idle[i] = g_source_new (&funcs, sizeof (IdleSource));
      auto *source = reinterpret_cast<IdleSource *> (idle[i]);
      source->poll = GPollFD{ fds[i], 0, 0 };
      g_source_add_poll (idle[i], &source->poll);
      g_source_attach (idle[i], NULL);
    }
  const Run run = ours_awaited (client, count);
  for (GSource *source : idle)
    {
      g_source_destroy (source);
      g_source_unref (source);
    }
  return run;
}

// The same through hiredis's blocking client: one redisCommand each.
Run
theirs_awaited (redisContext *c, int count)
{
  const double c0 = cpu_seconds ();
  const gint64 t0 = g_get_monotonic_time ();
  int ok = 0;
  for (int i = 0; i < count; i++)
    {
      auto *r = static_cast<redisReply *> (redisCommand (c, "SET %s %s", "key:bench", "xxx"));
      if (!r)
        break;
      if (r->type == REDIS_REPLY_STATUS && strcmp (r->str, "OK") == 0)
        ok++;
      freeReplyObject (r);
    }
  const double wall = (g_get_monotonic_time () - t0) / 1e6;
  return Run{ count / wall, (cpu_seconds () - c0) * 1e6 / count, ok };
}

// hiredis's asynchronous client through the GLib adapter it ships, or
// through the least source that can drive it (the floor of any client
// built on hiredis's asynchronous interface), each on a main context of
// its own, so that no row's main loop polls another row's connection.
struct Adapter {
  redisAsyncContext *context;
  GMainContext *loop;
  bool connected;
  bool done;
  int ok;
};

// The least source: what was queued goes out when the context prepares to
// poll, as the client's own source does it, and the poll's answer goes to
// hiredis.
struct BareSource {
  GSource source;
  GPollFD poll;
  redisAsyncContext *context;
  gushort events;
};

GSource *
bare_source_new (redisAsyncContext *context)
{
  static GSourceFuncs funcs
      = { [] (GSource *source, gint *timeout) -> gboolean {
           auto *b = reinterpret_cast<BareSource *> (source);
           *timeout = -1;
           if (b->context && (b->events & G_IO_OUT) && (b->context->c.flags & REDIS_CONNECTED))
             redisAsyncHandleWrite (b->context);
           b->poll.events = b->events;
           return FALSE;
         },
          [] (GSource *source) -> gboolean {
            auto *b = reinterpret_cast<BareSource *> (source);
            return (b->poll.revents & b->poll.events) != 0;
          },
          [] (GSource *source, GSourceFunc, gpointer) -> gboolean {
            auto *b = reinterpret_cast<BareSource *> (source);
            if (b->context && (b->poll.revents & G_IO_OUT))
              redisAsyncHandleWrite (b->context);
            if (b->context && (b->poll.revents & (G_IO_IN | G_IO_HUP | G_IO_ERR)))
              redisAsyncHandleRead (b->context);
            return G_SOURCE_CONTINUE;
          },
          NULL, NULL, NULL };
  auto *b = reinterpret_cast<BareSource *> (g_source_new (&funcs, sizeof (BareSource)));
  b->poll.fd = context->c.fd;
  b->poll.events = b->poll.revents = 0;
  b->context = context;
  b->events = 0;
  g_source_add_poll (&b->source, &b->poll);
  g_source_set_can_recurse (&b->source, TRUE);
  context->ev.data = b;
  context->ev.addRead = [] (void *d) { static_cast<BareSource *> (d)->events |= G_IO_IN; };
  context->ev.delRead = [] (void *d) { static_cast<BareSource *> (d)->events &= ~G_IO_IN; };
  context->ev.addWrite = [] (void *d) { static_cast<BareSource *> (d)->events |= G_IO_OUT; };
  context->ev.delWrite = [] (void *d) { static_cast<BareSource *> (d)->events &= ~G_IO_OUT; };
  context->ev.cleanup = [] (void *d) {
    auto *b = static_cast<BareSource *> (d);
    b->context = NULL;
    g_source_destroy (&b->source);
  };
  return &b->source;
}

Adapter *
adapter_connect (int port, bool bare)
{
  redisAsyncContext *context = redisAsyncConnect ("127.0.0.1", port);
  if (!context || context->err)
    return NULL;
  auto *a = new Adapter{ context, g_main_context_new (), false, false, 0 };
  context->data = a;
  GSource *source = bare ? bare_source_new (context) : redis_source_new (context);
  g_source_attach (source, a->loop);
  g_source_unref (source);
  redisAsyncSetConnectCallback (context, [] (const redisAsyncContext *c, int status) {
    static_cast<Adapter *> (c->data)->connected = status == REDIS_OK;
    static_cast<Adapter *> (c->data)->done = true;
  });
  for (int i = 0; i < 100 && !a->done; i++)
    g_main_context_iteration (a->loop, TRUE);
  if (!a->connected)
    {
      redisAsyncFree (context);
      g_main_context_unref (a->loop);
      delete a;
      return NULL;
    }
  return a;
}

Run
adapter_awaited (Adapter *a, int count)
{
  a->ok = 0;
  const double c0 = cpu_seconds ();
  const gint64 t0 = g_get_monotonic_time ();
  for (int i = 0; i < count; i++)
    {
      a->done = false;
      redisAsyncCommand (
          a->context,
          [] (redisAsyncContext *, void *reply, void *data) {
            auto *a = static_cast<Adapter *> (data);
            auto *r = static_cast<redisReply *> (reply);
            if (r && r->type == REDIS_REPLY_STATUS && strcmp (r->str, "OK") == 0)
              a->ok++;
            a->done = true;
          },
          a, "SET %s %s", "key:bench", "xxx");
      while (!a->done)
        g_main_context_iteration (a->loop, TRUE);
    }
  const double wall = (g_get_monotonic_time () - t0) / 1e6;
  return Run{ count / wall, (cpu_seconds () - c0) * 1e6 / count, a->ok };
}

// Adds a run to its samples, or stops the benchmark when the run did not
// get every reply it should have.
void
add_run (BenchSamples *rates, BenchSamples *cpu, const Run &run, int count, const char *side)
{
  if (run.ok != count)
    {
      std::fprintf (stderr, "%s: %d of %d replies as expected\n", side, run.ok, count);
      std::exit (1);
    }
  if (rates)
    bench_samples_add (rates, run.rate);
  if (cpu)
    bench_samples_add (cpu, run.cpu_us);
}

// Empties the server's database.
void
flush (redisContext *c)
{
  auto *r = static_cast<redisReply *> (redisCommand (c, "FLUSHDB"));
  if (r)
    freeReplyObject (r);
}

// Stops the benchmark unless the last run of distinct SETs into an empty
// database stored every key from "key:0" to "key:<count - 1>", then
// empties it for the next run.
void
check_distinct_keys (redisContext *c, int count, const char *side)
{
  auto *r = static_cast<redisReply *> (redisCommand (c, "DBSIZE"));
  const bool all = r && r->type == REDIS_REPLY_INTEGER && r->integer == count;
  const long long size = r && r->type == REDIS_REPLY_INTEGER ? r->integer : -1;
  if (r)
    freeReplyObject (r);
  auto *last = static_cast<redisReply *> (redisCommand (c, "EXISTS key:%d", count - 1));
  const bool has_last = last && last->type == REDIS_REPLY_INTEGER && last->integer == 1;
  if (last)
    freeReplyObject (last);
  if (!all || !has_last)
    {
      std::fprintf (stderr, "%s: %lld keys stored, %d expected\n", side, size, count);
      std::exit (1);
    }
  flush (c);
}

} // namespace

int
main ()
{
  const int port = free_port ();
  pid_t server = fork ();
  if (server == 0)
    {
      const std::string p = std::to_string (port);
      if (!freopen ("/dev/null", "w", stdout))
        _exit (127);
      execlp ("redis-server", "redis-server", "--port", p.c_str (), "--bind", "127.0.0.1", "--save", "",
          "--appendonly", "no", (char *) NULL);
      _exit (127);
    }
  g_usleep (500000);
  RedisClient *client = redis_client_new ();
  bool connected = false;
  redis_client_connect_async (
      client, "127.0.0.1", port,
      +[] (GObject *source, GAsyncResult *r, gpointer d) {
        *static_cast<bool *> (d) = redis_client_connect_finish (REDIS_CLIENT (source), r, NULL);
      },
      &connected);
  for (int i = 0; i < 100 && !connected; i++)
    g_main_context_iteration (NULL, TRUE);

  BenchSamples os = BENCH_SAMPLES_INIT, ts = BENCH_SAMPLES_INIT;
  BenchSamples og = BENCH_SAMPLES_INIT, tg = BENCH_SAMPLES_INIT;
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  for (int r = 0; r < rounds; r++)
    {
      bench_samples_add (&os, ours (client, true));
      bench_samples_add (&ts, theirs (port, "set"));
      bench_samples_add (&og, ours (client, false));
      bench_samples_add (&tg, theirs (port, "get"));
    }
  std::printf ("%d requests a round, %d rounds; anchor: redis-benchmark "
               "-c 1 -P 1\n",
      requests, rounds);
  bench_print_header (stdout, "requests/s");
  bench_print_row (stdout, "SET", &os, &ts, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "GET", &og, &tg, BENCH_HIGHER_IS_BETTER);

  redisContext *peer = redisConnect ("127.0.0.1", port);
  Adapter *adapter = adapter_connect (port, false);
  Adapter *floor = adapter_connect (port, true);
  if (!peer || peer->err || !adapter || !floor)
    {
      std::printf ("(no hiredis connection: no pipelined or awaited rows)\n");
    }
  else
    {
      // Client CPU of SETs one at a time, each awaited: short rounds, four
      // for each of the other rows', so that the paired ratio has many
      // pairs and a change of the machine's load within a round hits both
      // sides alike; the sides take turns going first, round by round.
      BenchSamples oa = BENCH_SAMPLES_INIT, ba = BENCH_SAMPLES_INIT, ga = BENCH_SAMPLES_INIT,
                   fa = BENCH_SAMPLES_INIT, ia = BENCH_SAMPLES_INIT;
      int idle_fds[2];
      const bool beside = socketpair (AF_UNIX, SOCK_STREAM, 0, idle_fds) == 0;
      const int awaited_rounds = rounds * 4 < BENCH_MAX_ROUNDS ? rounds * 4 : BENCH_MAX_ROUNDS;
      for (int r = 0; r < awaited_rounds; r++)
        for (int turn = 0; turn < 5; turn++)
          switch ((turn + r) % 5)
            {
            case 4:
              if (beside)
                add_run (NULL, &ia, ours_awaited_beside (client, awaited_round, idle_fds), awaited_round,
                    "ours beside idle sources");
              break;
            case 3:
              add_run (NULL, &fa, adapter_awaited (floor, awaited_round), awaited_round,
                  "hiredis on the least source");
              break;
            case 0:
              add_run (NULL, &oa, ours_awaited (client, awaited_round), awaited_round, "ours");
              break;
            case 1:
              add_run (NULL, &ba, theirs_awaited (peer, awaited_round), awaited_round, "hiredis");
              break;
            default:
              add_run (
                  NULL, &ga, adapter_awaited (adapter, awaited_round), awaited_round, "hiredis GLib adapter");
              break;
            }
      std::printf ("\n%d SETs one at a time (each awaited), %d rounds; client CPU "
                   "time of the process per SET; anchors: hiredis's blocking "
                   "client, its asynchronous client on its GLib adapter, and that "
                   "client on the least source that drives it, which writes as ours "
                   "does (\"floor\"), each on a main context of its own; \"2 idle "
                   "beside\": ours with two idle sources on its context, each polling "
                   "a socket, against the blocking client\n",
          awaited_round, awaited_rounds);
      bench_print_header (stdout, "CPU us/SET");
      bench_print_row_target (stdout, "SET awaited CPU vs blocking", &oa, &ba, BENCH_LOWER_IS_BETTER, 1.2);
      bench_print_row (stdout, "SET awaited CPU vs adapter", &oa, &ga, BENCH_LOWER_IS_BETTER);
      bench_print_row (stdout, "SET awaited CPU vs floor", &oa, &fa, BENCH_LOWER_IS_BETTER);
      bench_print_row (stdout, "floor vs blocking", &fa, &ba, BENCH_LOWER_IS_BETTER);
      if (beside)
        {
          bench_print_row (stdout, "SET awaited, 2 idle beside", &ia, &ba, BENCH_LOWER_IS_BETTER);
          close (idle_fds[0]);
          close (idle_fds[1]);
        }

      BenchSamples ops = BENCH_SAMPLES_INIT, tps = BENCH_SAMPLES_INIT;
      BenchSamples opg = BENCH_SAMPLES_INIT, tpg = BENCH_SAMPLES_INIT;
      for (int r = 0; r < rounds; r++)
        {
          add_run (&ops, NULL, ours_pipelined (client, true, requests), requests, "ours");
          add_run (&tps, NULL, theirs_pipelined (peer, true, requests), requests, "hiredis");
          add_run (&opg, NULL, ours_pipelined (client, false, requests), requests, "ours");
          add_run (&tpg, NULL, theirs_pipelined (peer, false, requests), requests, "hiredis");
        }
      std::printf ("\n%d requests in flight at once, %d rounds; anchor: a "
                   "hiredis loop appending every command, then reading every "
                   "reply\n",
          requests, rounds);
      bench_print_header (stdout, "requests/s");
      bench_print_row (stdout, "SET pipelined", &ops, &tps, BENCH_HIGHER_IS_BETTER);
      bench_print_row (stdout, "GET pipelined", &opg, &tpg, BENCH_HIGHER_IS_BETTER);

      // The client's own CPU per request of a long pipeline: the wall time
      // is mostly the single-threaded server's.  Which side goes first
      // alternates round by round.
      BenchSamples ocpu = BENCH_SAMPLES_INIT, tcpu = BENCH_SAMPLES_INIT;
      for (int r = 0; r < rounds; r++)
        for (int side = 0; side < 2; side++)
          if ((side == 0) == (r % 2 == 0))
            add_run (NULL, &ocpu, ours_pipelined (client, true, long_pipeline), long_pipeline, "ours");
          else
            add_run (NULL, &tcpu, theirs_pipelined (peer, true, long_pipeline), long_pipeline, "hiredis");
      std::printf ("\n%d SETs in flight at once, %d rounds; client CPU time "
                   "of the process per SET; anchor: the hiredis loop\n",
          long_pipeline, rounds);
      bench_print_header (stdout, "CPU us/SET");
      bench_print_row (stdout, "SET pipelined CPU", &ocpu, &tcpu, BENCH_LOWER_IS_BETTER);

      // The same with a key of its own for every SET, which the client
      // formats from its number; both sides' keys are checked afterwards.
      BenchSamples odcpu = BENCH_SAMPLES_INIT, tdcpu = BENCH_SAMPLES_INIT;
      flush (peer);
      for (int r = 0; r < rounds; r++)
        for (int side = 0; side < 2; side++)
          {
            if ((side == 0) == (r % 2 == 0))
              add_run (
                  NULL, &odcpu, ours_pipelined (client, true, long_pipeline, true), long_pipeline, "ours");
            else
              add_run (
                  NULL, &tdcpu, theirs_pipelined (peer, true, long_pipeline, true), long_pipeline, "hiredis");
            check_distinct_keys (peer, long_pipeline, side == 0 ? "ours" : "hiredis");
          }
      bench_print_row (stdout, "SET key:%d pipelined CPU", &odcpu, &tdcpu, BENCH_LOWER_IS_BETTER);
    }
  if (peer)
    redisFree (peer);
  for (Adapter *a : { adapter, floor })
    if (a)
      {
        redisAsyncFree (a->context);
        g_main_context_unref (a->loop);
        delete a;
      }
  g_object_unref (client);
  kill (server, SIGTERM);
  waitpid (server, NULL, 0);
  return 0;
}
