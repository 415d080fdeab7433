// An HTTP(S) peer on loopback for the libraries' tests: it records
// every request and answers with the status, headers and body the test
// queued (the last answer repeats).  The test reads what the peer
// recorded once the client has its answer.
#ifndef TESTING_TEST_HTTP_H
#define TESTING_TEST_HTTP_H

#include <libsoup/soup.h>

#include <map>
#include <string>
#include <vector>

namespace test_support {

// Runs a libsoup server on its own thread, with its own main context, and scripts what it replies.
// The constructor returns once the server is listening and its port is known; from then on the
// handler stores each incoming request and picks the queued answer at the same position. The mutex
// covers the port hand-over and the handler's use of both lists. The destructor stops the loop and
// joins the thread before it frees what they share.
struct Request {
  std::string method;
  std::string path;
  std::string query;
  std::string host;
  std::map<std::string, std::string> headers;
  std::string body;
};

// Without arguments it is a 200 with no body or extra headers, which is also the reply while
// nothing has been queued.
struct Answer {
  Answer () = default;
  Answer (guint s, std::string b, std::map<std::string, std::string> h = {})
      : status (s), body (std::move (b)), headers (std::move (h))
  {
  }
  guint status = 200;
  std::string body;
  std::map<std::string, std::string> headers;
};

class HttpPeer {
public:
  // With a certificate the peer speaks HTTPS.  It runs on a thread of its
  // own, so that clients may block the test's thread while they wait.
  explicit HttpPeer (GTlsCertificate *certificate = nullptr) : certificate_ (certificate)
  {
    // The lock and condition must exist before the thread starts, as it uses both to report its
    // port.
    g_mutex_init (&mutex_);
    g_cond_init (&ready_);
    g_mutex_lock (&mutex_);
    thread_ = g_thread_new ("http-peer", run, this);
    // Zero means not listening yet; testing it in a loop also covers a spurious wake-up.
    while (!port)
      g_cond_wait (&ready_, &mutex_);
    g_mutex_unlock (&mutex_);
  }
  ~HttpPeer ()
  {
    // Quit from inside the loop: a quit before the loop runs would be lost.
    GSource *quit = g_idle_source_new ();
    g_source_set_callback (
        quit,
        [] (gpointer loop) -> gboolean {
          g_main_loop_quit (static_cast<GMainLoop *> (loop));
          return G_SOURCE_REMOVE;
        },
        loop_, nullptr);
    g_source_attach (quit, g_main_loop_get_context (loop_));
    g_source_unref (quit);
    // The thread still uses the loop and the mutex until it ends, so they are released only after
    // the join.
    g_thread_join (thread_);
    g_main_loop_unref (loop_);
    g_mutex_clear (&mutex_);
    g_cond_clear (&ready_);
  }
  // "scheme://localhost:port" followed by PATH.
  std::string
  uri (const std::string &path, bool https = true) const
  {
    return std::string (https ? "https" : "http") + "://localhost:" + std::to_string (port) + path;
  }
  std::string
  host () const
  {
    return "localhost:" + std::to_string (port);
  }
  void
  answer (guint status, const std::string &body, std::map<std::string, std::string> headers = {})
  {
    answers.push_back ({ status, body, std::move (headers) });
  }

  std::vector<Request> requests;
  // Matched to requests by position, not by path.
  std::vector<Answer> answers;
  guint port = 0;

private:
  static gpointer
  run (gpointer data)
  {
    auto *self = static_cast<HttpPeer *> (data);
    GMainContext *context = g_main_context_new ();
    // Pushed before the server is made, so that its sockets are served by this thread's loop and
    // not by the test's default context.
    g_main_context_push_thread_default (context);
    SoupServer *server = self->certificate_
                             ? soup_server_new (SOUP_SERVER_TLS_CERTIFICATE, self->certificate_, nullptr)
                             : soup_server_new (nullptr, nullptr);
    // A null path makes this the handler for every path.
    soup_server_add_handler (server, nullptr, handler, self, nullptr);
    auto options = SoupServerListenOptions (
        SOUP_SERVER_LISTEN_IPV4_ONLY | (self->certificate_ ? SOUP_SERVER_LISTEN_HTTPS : 0));
    GError *error = nullptr;
    // Port 0 lets the system choose a free one, so that peers can run side by side.
    if (!soup_server_listen_local (server, 0, options, &error))
      g_error ("listen: %s", error->message);
    // Set before the port is published, because the destructor may need the loop as soon as the
    // constructor returns.
    self->loop_ = g_main_loop_new (context, FALSE);
    GSList *uris = soup_server_get_uris (server);
    g_mutex_lock (&self->mutex_);
    self->port = soup_uri_get_port (static_cast<SoupURI *> (uris->data));
    g_cond_signal (&self->ready_);
    g_mutex_unlock (&self->mutex_);
    g_slist_free_full (uris, (GDestroyNotify) soup_uri_free);
    g_main_loop_run (self->loop_);
    soup_server_disconnect (server);
    g_object_unref (server);
    g_main_context_pop_thread_default (context);
    g_main_context_unref (context);
    return nullptr;
  }
  static void
  handler (SoupServer *, SoupMessage *msg, const char *path, GHashTable *, SoupClientContext *, gpointer data)
  {
    auto *self = static_cast<HttpPeer *> (data);
    Request r;
    r.method = msg->method;
    r.path = path;
    SoupURI *uri = soup_message_get_uri (msg);
    r.query = uri->query ? uri->query : "";
    r.host = uri->host ? uri->host : "";
    SoupMessageHeadersIter iter;
    const char *name, *value;
    soup_message_headers_iter_init (&iter, msg->request_headers);
    // A header sent twice keeps its last value.
    while (soup_message_headers_iter_next (&iter, &name, &value))
      r.headers[name] = value;
    r.body.assign (msg->request_body->data ? msg->request_body->data : "", msg->request_body->length);
    g_mutex_lock (&self->mutex_);
    // Stored before the answer is chosen, so the request's own index is size - 1. With two answers
    // queued, the first request gets answers[0], the second answers[1] and the third answers[1]
    // again.
    self->requests.push_back (r);
    Answer a;
    if (self->answers.size () >= self->requests.size ())
      a = self->answers[self->requests.size () - 1];
    else if (!self->answers.empty ())
      a = self->answers.back ();
    g_mutex_unlock (&self->mutex_);
    soup_message_set_status (msg, a.status);
    for (const auto &[k, v] : a.headers)
      soup_message_headers_replace (msg->response_headers, k.c_str (), v.c_str ());
    // Copied, since the local answer is gone before libsoup sends the body.
    soup_message_body_append (msg->response_body, SOUP_MEMORY_COPY, a.body.data (), a.body.size ());
  }
  // Borrowed: no reference is taken or dropped here.
  GTlsCertificate *certificate_;
  GMutex mutex_;
  GCond ready_;
  GThread *thread_;
  GMainLoop *loop_ = nullptr;
};

} // namespace test_support

#endif
