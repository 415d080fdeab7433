// SET and GET round trips per second, one request in flight at a time,
// through the client and through redis-benchmark -P 1 against one server
// on loopback; three interleaved runs, medians compared.
#include <xevandor/redis-client.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "loopback.h"

namespace
{

const int requests = 20000;

using bench::free_port;

struct Loop
{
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
    redis_client_command_async (l->client, next, l, "SET %s %s", "key:bench",
                                "xxx");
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
  const std::string cmd = "redis-benchmark -h 127.0.0.1 -p " + std::to_string (port)
                          + " -n " + std::to_string (requests) + " -c 1 -P 1 -q -t "
                          + test;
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

double
median (std::vector<double> v)
{
  std::sort (v.begin (), v.end ());
  return v[v.size () / 2];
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
      execlp ("redis-server", "redis-server", "--port", p.c_str (), "--bind",
              "127.0.0.1", "--save", "", "--appendonly", "no", (char *) NULL);
      _exit (127);
    }
  g_usleep (500000);
  RedisClient *client = redis_client_new ();
  bool connected = false;
  redis_client_connect_async (
    client, "127.0.0.1", port,
    +[] (GObject *source, GAsyncResult *r, gpointer d) {
      *static_cast<bool *> (d) = redis_client_connect_finish (
        REDIS_CLIENT (source), r, NULL);
    },
    &connected);
  for (int i = 0; i < 100 && !connected; i++)
    g_main_context_iteration (NULL, TRUE);

  std::vector<double> os, ts, og, tg;
  for (int run = 0; run < 3; run++)
    {
      os.push_back (ours (client, true));
      ts.push_back (theirs (port, "set"));
      og.push_back (ours (client, false));
      tg.push_back (theirs (port, "get"));
    }
  std::printf ("SET  client %.0f/s  redis-benchmark %.0f/s  ratio %.2f\n",
               median (os), median (ts), median (ts) / median (os));
  std::printf ("GET  client %.0f/s  redis-benchmark %.0f/s  ratio %.2f\n",
               median (og), median (tg), median (tg) / median (og));
  g_object_unref (client);
  kill (server, SIGTERM);
  waitpid (server, NULL, 0);
  return 0;
}
