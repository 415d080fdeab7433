/* libFuzzer harness of the manager client's reader: a server of the
 * harness's own on a loopback port sends the input as everything it has to
 * say (greeting, answers, events) and closes.  The client, with small line
 * and packet bounds picked by the input's first byte, has three actions
 * under way whose ids the input may answer ("1" a ping, "2" a variable,
 * "3" a list), reads until the connection ends and is dropped.  A critical
 * warning of the library is a fault: outside input must never reach one. */
#include <xemorra/lobusk.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

/* Accepts one connection per input and sends it the input. */
class Server {
public:
  Server ()
  {
    listener_ = socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    bind (listener_, (sockaddr *) &a, sizeof a);
    listen (listener_, 4);
    socklen_t len = sizeof a;
    getsockname (listener_, (sockaddr *) &a, &len);
    port = std::to_string (ntohs (a.sin_port));
    std::thread ([this] { serve (); }).detach ();
  }
  void
  offer (std::string text)
  {
    std::lock_guard<std::mutex> l (lock_);
    text_ = std::move (text);
  }
  std::string port;

private:
  void
  serve ()
  {
    for (;;)
      {
        int c = accept (listener_, nullptr, nullptr);
        if (c < 0)
          continue;
        std::string text;
        {
          std::lock_guard<std::mutex> l (lock_);
          text.swap (text_);
        }
        for (size_t done = 0; done < text.size ();)
          {
            ssize_t n = send (c, text.data () + done, text.size () - done, MSG_NOSIGNAL);
            if (n <= 0)
              break;
            done += (size_t) n;
          }
        shutdown (c, SHUT_WR);
        char sink[4096];
        while (read (c, sink, sizeof sink) > 0)
          ;
        close (c);
      }
  }
  int listener_ = -1;
  std::mutex lock_;
  std::string text_;
};

void
on_critical (const gchar *, GLogLevelFlags, const gchar *message, gpointer)
{
  fprintf (stderr, "critical: %s\n", message);
  abort ();
}

void
read_event (LobuskManager *, GHashTable *packet, gpointer)
{
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, packet);
  while (g_hash_table_iter_next (&iter, &key, &value))
    (void) strlen ((const char *) value);
}

void
answered (LobuskResponse *response, gpointer)
{
  (void) lobusk_response_success (response);
  (void) lobusk_response_message (response);
  (void) lobusk_response_value (response);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static Server *server = [] {
    g_log_set_handler ("Lobusk", G_LOG_LEVEL_CRITICAL, on_critical, nullptr);
    g_log_set_handler (
        "Lobusk", G_LOG_LEVEL_WARNING, [] (const gchar *, GLogLevelFlags, const gchar *, gpointer) {},
        nullptr);
    return new Server ();
  }();
  if (size == 0)
    return 0;
  guint line = 16u + (data[0] & 0x0f) * 32u, packet = line * (1u + (data[0] >> 4));
  server->offer (std::string ((const char *) data + 1, size - 1));
  LobuskManager *ami
      = LOBUSK_MANAGER (g_object_new (LOBUSK_TYPE_MANAGER, "host", "127.0.0.1", "port", server->port.c_str (),
          "max-line-size", line, "max-packet-size", packet, "greeting-timeout", 1u, nullptr));
  bool gone = false;
  g_signal_connect (
      ami, "disconnected", G_CALLBACK (+[] (LobuskManager *, gpointer d) { *(bool *) d = true; }), &gone);
  g_signal_connect (ami, "event", G_CALLBACK (read_event), nullptr);
  if (lobusk_manager_connect (ami, nullptr))
    {
      lobusk_response_unref (lobusk_manager_ping (ami, "1", answered, nullptr, nullptr));
      lobusk_response_unref (lobusk_manager_get_var (ami, nullptr, "X", "2", answered, nullptr, nullptr));
      lobusk_response_unref (lobusk_manager_meetme_list (ami, nullptr, "3", answered, nullptr, nullptr));
      while (!gone)
        g_main_context_iteration (nullptr, TRUE);
    }
  g_object_unref (ami);
  return 0;
}
