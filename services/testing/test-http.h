// An HTTP(S) peer on loopback for the service clients' tests: it records
// every request and answers with the status, headers and body the test
// queued (the last answer repeats).
#ifndef SERVICES_TESTING_TEST_HTTP_H
#define SERVICES_TESTING_TEST_HTTP_H

#include <libsoup/soup.h>

#include <map>
#include <string>
#include <vector>

namespace services_testing
{

// Runs a libsoup server on a loopback port and lets a test script and inspect the exchange. The
// test queues replies with answer(), points its client at uri() and then reads requests. For each
// message the handler first appends a Request, then uses the number of requests so far to choose
// the reply. The server works from the GLib main context, so that context has to be iterated for a
// request to be served.
struct Request
{
  std::string method;
  std::string path;
  std::string query;
  std::string host;
  std::map<std::string, std::string> headers;
  std::string body;
};

// Left untouched, this is a 200 with an empty body, which is what the handler sends while nothing
// is queued.
struct Answer
{
  guint status = 200;
  std::string body;
  std::map<std::string, std::string> headers;
};

class HttpPeer
{
public:
  // With a certificate the peer speaks HTTPS.
  explicit HttpPeer (GTlsCertificate *certificate = nullptr)
  {
    server = certificate ? soup_server_new (SOUP_SERVER_TLS_CERTIFICATE, certificate, nullptr)
                         : soup_server_new (nullptr, nullptr);
    // The null path makes this the handler for all paths. It is given the bare this pointer, so
    // the peer must stay at the same address while it serves.
    soup_server_add_handler (server, nullptr, handler, this, nullptr);
    auto options = SoupServerListenOptions (SOUP_SERVER_LISTEN_IPV4_ONLY
                                            | (certificate ? SOUP_SERVER_LISTEN_HTTPS : 0));
    GError *error = nullptr;
    // Port 0 lets the system choose a free port, which is then read back from the server's own
    // address list. A failure to listen aborts the test through g_error.
    if (!soup_server_listen_local (server, 0, options, &error))
      g_error ("listen: %s", error->message);
    GSList *uris = soup_server_get_uris (server);
    port = soup_uri_get_port (static_cast<SoupURI *> (uris->data));
    g_slist_free_full (uris, (GDestroyNotify) soup_uri_free);
  }
  ~HttpPeer ()
  {
    soup_server_disconnect (server);
    g_object_unref (server);
  }
  // "scheme://localhost:port" followed by PATH.
  std::string uri (const std::string &path, bool https = true) const
  {
    // The scheme does not follow the constructor: a peer made without a certificate needs https =
    // false here.
    return std::string (https ? "https" : "http") + "://localhost:" + std::to_string (port) + path;
  }
  std::string host () const
  {
    return "localhost:" + std::to_string (port);
  }
  void answer (guint status, const std::string &body, std::map<std::string, std::string> headers = {})
  {
    answers.push_back ({ status, body, std::move (headers) });
  }

  std::vector<Request> requests;
  std::vector<Answer> answers;
  guint port = 0;

private:
  static void handler (SoupServer *, SoupMessage *msg, const char *path, GHashTable *, SoupClientContext *,
      gpointer data)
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
    // The map holds one value per name, so a repeated header keeps its last value. Lookups in it
    // are case-sensitive.
    while (soup_message_headers_iter_next (&iter, &name, &value))
      r.headers[name] = value;
    r.body.assign (msg->request_body->data ? msg->request_body->data : "", msg->request_body->length);
    self->requests.push_back (r);
    Answer a;
    // The current request is already counted, hence the minus one. With answers A and B queued,
    // request 1 takes index 0 (A), request 2 takes index 1 (B), and request 3 falls through to
    // back(), B again.
    if (self->answers.size () >= self->requests.size ())
      a = self->answers[self->requests.size () - 1];
    else if (!self->answers.empty ())
      a = self->answers.back ();
    soup_message_set_status (msg, a.status);
    for (const auto &[k, v] : a.headers)
      soup_message_headers_replace (msg->response_headers, k.c_str (), v.c_str ());
    // The bytes must be copied, because the local answer is gone before libsoup writes the
    // response out.
    soup_message_body_append (msg->response_body, SOUP_MEMORY_COPY, a.body.data (), a.body.size ());
  }
  SoupServer *server;
};

} // namespace services_testing

#endif
