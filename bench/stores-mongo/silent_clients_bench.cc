// Memory the BSON server holds for clients that send queries and never read
// the replies, by how many such clients there are.  For each count, a server
// of its own (a child process) on a loopback port with its default settings
// answers every query with a 32 KiB text; that many raw sockets send 256
// queries each and read nothing, then one normal client asks 20 queries and
// checks each answer.  Once the server has read nothing new for a second,
// the child prints its resident growth, the server's own count of unread
// reply bytes ("unread-bytes"), how many silent connections it closed, and
// whether the normal client got every answer.
//
// Run: [MAX_UNREAD_MIB=n] [REPLY_TEXT_BYTES=n] [SILENT_REQUESTS=n]
//      build/stores/mongo/bench/xedalun_silent_clients_bench [count...]
//      (default: 1 10 50 200; MAX_UNREAD_MIB sets the server's
//      "max-unread-bytes" in MiB instead of its default; a last line per
//      count gives what the server keeps once the silent clients closed)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "loopback.h"
#include "resident-memory.h"
#include "xedalun/xedalun.h"

namespace {

// The text of each reply and the queries each silent client sends
// (REPLY_TEXT_BYTES and SILENT_REQUESTS in the environment change them:
// small replies cost the server most beside their bytes).
size_t REPLY_TEXT = 32 * 1024;
int SILENT_REQUESTS = 256;
const int NORMAL_REQUESTS = 20;

void
le32 (std::string &s, guint32 v)
{
  for (int i = 0; i < 4; i++)
    s.push_back (static_cast<char> ((v >> (8 * i)) & 0xff));
}

std::string
query_message (gint32 request_id)
{
  std::string doc;
  le32 (doc, 12);
  doc += '\x10';
  doc.append ("n", 2);
  le32 (doc, static_cast<guint32> (request_id));
  doc += '\0';
  std::string body;
  le32 (body, 0);
  body.append ("silent.c", 9);
  le32 (body, 0);
  le32 (body, 1);
  body += doc;
  std::string m;
  le32 (m, static_cast<guint32> (16 + body.size ()));
  le32 (m, static_cast<guint32> (request_id));
  le32 (m, 0);
  le32 (m, 2004);
  return m + body;
}

struct Served {
  std::string text = std::string (REPLY_TEXT, 'r');
  gint64 last_read = 0;
  int answers = 0;
  int right = 0;
};

gboolean
answer (MongoServer *, MongoClientContext *, MongoMessage *m, gpointer data)
{
  auto *served = static_cast<Served *> (data);
  served->last_read = g_get_monotonic_time ();
  MongoBson *reply = mongo_bson_new_empty ();
  MongoBsonIter it;
  if (mongo_bson_iter_init_find (&it, mongo_message_query_get_query (MONGO_MESSAGE_QUERY (m)), "n"))
    mongo_bson_append_int (reply, "n", mongo_bson_iter_get_value_int (&it));
  mongo_bson_append_string (reply, "text", served->text.c_str ());
  mongo_message_set_reply_bson (m, MONGO_REPLY_NONE, reply);
  mongo_bson_unref (reply);
  return TRUE;
}

struct Normal {
  Served *served;
  gint32 n;
};

void
on_normal_reply (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *normal = static_cast<Normal *> (data);
  MongoMessageReply *reply = mongo_protocol_query_finish (MONGO_PROTOCOL (source), result, nullptr);
  normal->served->answers++;
  GList *docs = reply ? mongo_message_reply_get_documents (reply) : nullptr;
  MongoBsonIter it;
  gsize length = 0;
  if (docs && mongo_bson_iter_init_find (&it, static_cast<MongoBson *> (docs->data), "n")
      && mongo_bson_iter_get_value_int (&it) == normal->n
      && mongo_bson_iter_init_find (&it, static_cast<MongoBson *> (docs->data), "text")
      && mongo_bson_iter_get_value_string (&it, &length) && length == REPLY_TEXT)
    normal->served->right++;
  g_clear_object (&reply);
  delete normal;
}

void
iterate_until (const std::function<bool ()> &done, gint64 give_up_us)
{
  const gint64 end = g_get_monotonic_time () + give_up_us;
  while (!done () && g_get_monotonic_time () < end)
    if (!g_main_context_iteration (nullptr, FALSE))
      g_usleep (500);
}

int
run_one (int count)
{
  rlimit files{};
  getrlimit (RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit (RLIMIT_NOFILE, &files);

  MongoServer *server = mongo_server_new ();
  if (const char *bound = g_getenv ("MAX_UNREAD_MIB"))
    g_object_set (server, "max-unread-bytes", guint64 (atoll (bound)) << 20, nullptr);
  guint16 port = g_socket_listener_add_any_inet_port (G_SOCKET_LISTENER (server), nullptr, nullptr);
  g_socket_service_start (G_SOCKET_SERVICE (server));
  Served served;
  g_signal_connect (server, "request-query", G_CALLBACK (answer), &served);
  iterate_until ([] { return false; }, 100000);
  const guint64 before = test_support::resident_bytes ();

  std::string requests;
  for (int i = 1; i <= SILENT_REQUESTS; i++)
    requests += query_message (i);
  sockaddr_in addr = test_support::loopback_address (port);
  std::vector<int> silent;
  for (int i = 0; i < count; i++)
    {
      int fd = socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const int receive_buffer = 4096;
      setsockopt (fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
      // The queries go out as far as the server takes them: one that stops
      // reading a client leaves the rest unsent.
      if (::connect (fd, reinterpret_cast<sockaddr *> (&addr), sizeof addr) != 0
          || send (fd, requests.data (), requests.size (), MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
        {
          perror ("silent client");
          return 1;
        }
      silent.push_back (fd);
      g_main_context_iteration (nullptr, FALSE);
    }

  GSocketClient *client = g_socket_client_new ();
  GSocketConnection *conn = g_socket_client_connect_to_host (client, "127.0.0.1", port, nullptr, nullptr);
  g_object_unref (client);
  MongoProtocol *protocol = MONGO_PROTOCOL (g_object_new (MONGO_TYPE_PROTOCOL, "io-stream", conn, nullptr));
  g_object_unref (conn);
  for (int i = 0; i < NORMAL_REQUESTS; i++)
    {
      MongoBson *q = mongo_bson_new_empty ();
      mongo_bson_append_int (q, "n", 5000 + i);
      mongo_protocol_query_async (protocol, "db.c", MONGO_QUERY_NONE, 0, 1, q, nullptr, nullptr,
          on_normal_reply, new Normal{ &served, 5000 + i });
      mongo_bson_unref (q);
    }
  served.last_read = g_get_monotonic_time ();
  iterate_until (
      [&] {
        return served.answers == NORMAL_REQUESTS
               && g_get_monotonic_time () - served.last_read > G_USEC_PER_SEC;
      },
      120 * G_USEC_PER_SEC);
  const guint64 grown = test_support::resident_bytes () - before;

  int closed = 0;
  for (int fd : silent)
    {
      tcp_info info{};
      socklen_t length = sizeof info;
      closed += getsockopt (fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0
                || info.tcpi_state != TCP_ESTABLISHED;
    }
  std::string unread = "(no count)";
  if (g_object_class_find_property (G_OBJECT_GET_CLASS (server), "unread-bytes"))
    {
      guint64 bytes = 0, bound = 0;
      g_object_get (server, "unread-bytes", &bytes, "max-unread-bytes", &bound, nullptr);
      unread = std::to_string (bytes / 1024) + " KiB of " + std::to_string (bound / 1024) + " KiB";
    }
  printf ("%4d silent: resident +%6.1f MB (%5.2f MB a client), unread %s, %d closed; normal client %d/%d "
          "answers right\n",
      count, grown / 1e6, grown / 1e6 / count, unread.c_str (), closed, served.right, NORMAL_REQUESTS);
  fflush (stdout);
  for (int fd : silent)
    close (fd);
  // What the server keeps once the silent clients have gone.
  iterate_until (
      [&] {
        guint64 bytes = 0;
        g_object_get (server, "unread-bytes", &bytes, nullptr);
        return bytes == 0;
      },
      30 * G_USEC_PER_SEC);
  iterate_until ([] { return false; }, 200000);
  printf ("%4d silent gone: resident +%6.1f MB\n", count,
      (double (test_support::resident_bytes ()) - double (before)) / 1e6);
  fflush (stdout);
  g_object_unref (protocol);
  return 0;
}

} // namespace

int
main (int argc, char **argv)
{
  if (const char *text = g_getenv ("REPLY_TEXT_BYTES"))
    REPLY_TEXT = size_t (atoll (text));
  if (const char *requests = g_getenv ("SILENT_REQUESTS"))
    SILENT_REQUESTS = atoi (requests);
  std::vector<int> counts;
  for (int i = 1; i < argc; i++)
    counts.push_back (atoi (argv[i]));
  if (counts.empty ())
    counts = { 1, 10, 50, 200 };
  for (int count : counts)
    {
      pid_t child = fork ();
      if (child == 0)
        _exit (run_one (count));
      int status = 0;
      waitpid (child, &status, 0);
      if (!WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return 1;
    }
  return 0;
}
