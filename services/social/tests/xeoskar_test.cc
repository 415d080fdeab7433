// The social-network client through a transport of the test's own that
// records each request and gives the answer the test scripts, and the
// libsoup transport against a real HTTP server on loopback.
#define SOUP_VERSION_MIN_REQUIRED SOUP_VERSION_2_42
#include <xeoskar/xeoskar.h>

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include "log-capture.h"

#include <string>
#include <thread>
#include <vector>

namespace {

// ---- A recording transport ----

struct Sent {
  std::string method, url, body;
  std::vector<std::pair<std::string, std::string>> headers;
};

typedef struct {
  GObject parent;
  std::vector<Sent> *sent;
  guint status;
  std::string *answer;
} Recorder;
typedef struct {
  GObjectClass parent;
} RecorderClass;

XeoskarHttpResponse *
recorder_send (XeoskarHttpProvider *provider, XeoskarHttpRequest *request)
{
  Recorder *self = (Recorder *) provider;
  Sent s;
  s.method = xeoskar_http_request_get_method (request);
  s.url = xeoskar_http_request_get_url (request);
  if (xeoskar_http_request_get_body (request))
    s.body.assign (
        (const char *) xeoskar_http_request_get_body (request), xeoskar_http_request_get_body_size (request));
  for (const GList *l = xeoskar_http_request_get_headers (request); l; l = l->next)
    {
      const XeoskarHttpHeader *h = (const XeoskarHttpHeader *) l->data;
      s.headers.emplace_back (h->name, h->value);
    }
  self->sent->push_back (s);
  return xeoskar_http_response_new_with_copy (self->status, self->answer->data (), self->answer->size ());
}

void
recorder_iface_init (XeoskarHttpProviderInterface *iface)
{
  iface->send_request = recorder_send;
}

G_DEFINE_TYPE_WITH_CODE (Recorder, recorder, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (XEOSKAR_TYPE_HTTP_PROVIDER, recorder_iface_init))

void
recorder_class_init (RecorderClass *)
{
}

void
recorder_init (Recorder *)
{
}

class ClientTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    Recorder *r = (Recorder *) g_object_new (recorder_get_type (), nullptr);
    r->sent = &sent;
    r->answer = &answer;
    r->status = 200;
    recorder = r;
    client = xeoskar_client_new_with_http_provider (
        "https://api.example.test", "t0k", XEOSKAR_HTTP_PROVIDER (r));
  }
  void
  TearDown () override
  {
    g_object_unref (client);
  }
  std::vector<Sent> sent;
  std::string answer = "[]";
  Recorder *recorder = nullptr;
  XeoskarClient *client = nullptr;
};

TEST_F (ClientTest, StreamPathsAndHeaders)
{
  struct Case {
    const char *before, *since;
    guint count;
    const char *path;
  } cases[] = {
    { nullptr, "100", 20, "stream/0/posts/stream?since_id=100&count=20" },
    { "100", nullptr, 0, "stream/0/posts/stream?before_id=100" },
    { nullptr, nullptr, 0, "stream/0/posts/stream" },
    { "a b&c", nullptr, 3, "stream/0/posts/stream?before_id=a%20b%26c&count=3" },
  };
  for (const Case &c : cases)
    {
      sent.clear ();
      GList *posts = c.before || !c.since ? xeoskar_client_get_stream_before (client, c.before, c.count)
                                          : xeoskar_client_get_stream_after (client, c.since, c.count);
      EXPECT_EQ (posts, nullptr); // the answer "[]" is an empty list
      ASSERT_EQ (sent.size (), 1u);
      EXPECT_EQ (sent[0].method, "GET");
      EXPECT_EQ (sent[0].url, std::string ("https://api.example.test/") + c.path);
      ASSERT_EQ (sent[0].headers.size (), 1u);
      EXPECT_EQ (sent[0].headers[0].first, "Authorization");
      EXPECT_EQ (sent[0].headers[0].second, "Bearer t0k");
      EXPECT_TRUE (sent[0].body.empty ());
    }
}

TEST_F (ClientTest, StreamPostsInTheServersOrder)
{
  answer = R"([{"id": "1", "thread_id": "9", "text": "hi", "html": "<b>hi</b>",
                "user": {"username": "ann", "name": "Ann A"}},
               {"id": 2, "text": "no user"}, 7])";
  GList *posts = xeoskar_client_get_stream_after (client, nullptr, 0);
  ASSERT_EQ (g_list_length (posts), 3u);
  XeoskarPost *first = (XeoskarPost *) posts->data;
  EXPECT_STREQ (xeoskar_post_get_id (first), "1");
  EXPECT_STREQ (xeoskar_post_get_thread_id (first), "9");
  EXPECT_STREQ (xeoskar_post_get_author (first), "ann");
  EXPECT_STREQ (xeoskar_post_get_author_name (first), "Ann A");
  EXPECT_STREQ (xeoskar_post_get_text (first), "hi");
  EXPECT_STREQ (xeoskar_post_get_html (first), "<b>hi</b>");
  XeoskarPost *second = (XeoskarPost *) posts->next->data;
  EXPECT_EQ (xeoskar_post_get_id (second), nullptr); // not a string
  EXPECT_STREQ (xeoskar_post_get_text (second), "no user");
  EXPECT_EQ (xeoskar_post_get_author (second), nullptr);
  XeoskarPost *third = (XeoskarPost *) posts->next->next->data;
  EXPECT_EQ (xeoskar_post_get_text (third), nullptr);
  xeoskar_post_free_list (posts);
}

TEST_F (ClientTest, PostingEncodesTheForm)
{
  answer = R"({"id": "5", "text": "made"})";
  XeoskarPost *post = xeoskar_client_add_reply (client, "4", "a&b=c+d e/f?g:h@i \xc3\xa9");
  ASSERT_NE (post, nullptr);
  EXPECT_STREQ (xeoskar_post_get_id (post), "5");
  g_object_unref (post);
  ASSERT_EQ (sent.size (), 1u);
  EXPECT_EQ (sent[0].method, "POST");
  EXPECT_EQ (sent[0].url, "https://api.example.test/stream/0/posts");
  EXPECT_EQ (sent[0].body, "text=a%26b%3Dc%2Bd%20e/f?g:h@i%20\xc3\xa9&reply_to=4");
  ASSERT_EQ (sent[0].headers.size (), 2u);
  EXPECT_EQ (sent[0].headers[1].first, "Content-Type");
  EXPECT_EQ (sent[0].headers[1].second, "application/x-www-form-urlencoded; charset=utf-8");

  answer = "[1]";
  EXPECT_EQ (xeoskar_client_add_post (client, "x"), nullptr); // not an object
  EXPECT_EQ (sent.back ().body, "text=x");
}

TEST_F (ClientTest, FailuresWarnOnceAndGiveNone)
{
  LogCapture log (nullptr, G_LOG_LEVEL_WARNING);
  recorder->status = 404;
  EXPECT_EQ (xeoskar_client_get_stream_before (client, nullptr, 0), nullptr);
  ASSERT_EQ (log.lines.size (), 1u);
  EXPECT_EQ (log.lines[0], "stream/0/posts/stream: API call failed");
  recorder->status = 201;
  answer = "{\"id\": ";
  EXPECT_EQ (xeoskar_client_add_post (client, "x"), nullptr);
  ASSERT_EQ (log.lines.size (), 2u);
  EXPECT_EQ (log.lines[1].rfind ("stream/0/posts: 1:", 0), 0u) << log.lines[1];
  EXPECT_NE (log.lines[1].find ("[offset="), std::string::npos);
}

TEST (Params, EncodingAndNames)
{
  XeoskarParams *p = xeoskar_params_new ();
  gchar *empty = xeoskar_params_format (p, TRUE);
  EXPECT_STREQ (empty, "");
  g_free (empty);
  std::string long_name (70, 'n');
  xeoskar_params_add_string (p, long_name.c_str (), "v");
  xeoskar_params_add_int64 (p, "neg", -12);
  gchar *text = xeoskar_params_format (p, TRUE);
  EXPECT_EQ (std::string (text), "?" + std::string (63, 'n') + "=v&neg=-12");
  g_free (text);
  xeoskar_params_free (p);
}

TEST (HttpObjects, ResponsesOwnTheirBodyOnlyWhenCopied)
{
  static char body[] = "abc";
  XeoskarHttpResponse *kept = xeoskar_http_response_new (200, body, 3);
  EXPECT_EQ (xeoskar_http_response_get_body (kept), (gconstpointer) body);
  gpointer copy = nullptr;
  gsize size = 0;
  xeoskar_http_response_copy_body (kept, &copy, &size);
  EXPECT_EQ (size, 3u);
  EXPECT_EQ (memcmp (copy, "abc", 3), 0);
  g_free (copy);
  g_object_unref (kept);
  XeoskarHttpResponse *owned = xeoskar_http_response_new_with_copy (201, body, 3);
  EXPECT_NE (xeoskar_http_response_get_body (owned), (gconstpointer) body);
  EXPECT_EQ (xeoskar_http_response_get_status (owned), 201u);
  g_object_unref (owned);
}

// ---- The libsoup transport against a real server ----

struct Seen {
  std::string method, path, query, content_type, authorization, body, extra;
};

void
serve (SoupServer *, SoupMessage *msg, const char *path, GHashTable *, SoupClientContext *, gpointer data)
{
  Seen *seen = (Seen *) data;
  seen->method = msg->method;
  seen->path = path;
  SoupURI *uri = soup_message_get_uri (msg);
  seen->query = soup_uri_get_query (uri) ? soup_uri_get_query (uri) : "";
  const char *ct = soup_message_headers_get_one (msg->request_headers, "Content-Type");
  seen->content_type = ct ? ct : "";
  const char *auth = soup_message_headers_get_one (msg->request_headers, "Authorization");
  seen->authorization = auth ? auth : "";
  const char *extra = soup_message_headers_get_one (msg->request_headers, "X-Extra");
  seen->extra = extra ? extra : "";
  seen->body.assign (msg->request_body->data, (size_t) msg->request_body->length);
  static const char answer[] = "[{\"id\": \"42\"}]";
  soup_message_set_status (msg, seen->path == "/missing" ? 404 : 200);
  soup_message_set_response (msg, "application/json", SOUP_MEMORY_STATIC, answer, sizeof answer - 1);
}

TEST (SoupProvider, TalksToARealServer)
{
  GMainContext *context = g_main_context_new ();
  g_main_context_push_thread_default (context);
  SoupServer *server = soup_server_new (nullptr, nullptr);
  Seen seen;
  soup_server_add_handler (server, nullptr, serve, &seen, nullptr);
  GError *error = nullptr;
  ASSERT_TRUE (soup_server_listen_local (server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error));
  GSList *uris = soup_server_get_uris (server);
  gchar *base = soup_uri_to_string ((SoupURI *) uris->data, FALSE);
  g_slist_free_full (uris, (GDestroyNotify) soup_uri_free);
  g_main_context_pop_thread_default (context);
  std::string base_url (base);
  g_free (base);
  if (!base_url.empty () && base_url.back () == '/')
    base_url.pop_back ();

  GMainLoop *loop = g_main_loop_new (context, FALSE);
  std::thread runner ([&] {
    g_main_context_push_thread_default (context);
    g_main_loop_run (loop);
    g_main_context_pop_thread_default (context);
  });

  XeoskarClient *client = xeoskar_client_new (base_url.c_str (), "secret");
  GList *posts = xeoskar_client_get_stream_after (client, "7", 2);
  ASSERT_EQ (g_list_length (posts), 1u);
  EXPECT_STREQ (xeoskar_post_get_id ((XeoskarPost *) posts->data), "42");
  xeoskar_post_free_list (posts);
  EXPECT_EQ (seen.method, "GET");
  EXPECT_EQ (seen.path, "/stream/0/posts/stream");
  EXPECT_EQ (seen.query, "since_id=7&count=2");
  EXPECT_EQ (seen.authorization, "Bearer secret");
  // A "#" in a value stays in its parameter: the count still arrives.
  xeoskar_post_free_list (xeoskar_client_get_stream_before (client, "12#3", 5));
  EXPECT_EQ (seen.query, "before_id=12%233&count=5");

  XeoskarPost *post = xeoskar_client_add_post (client, "hello world");
  EXPECT_EQ (post, nullptr); // the server answers an array
  EXPECT_EQ (seen.method, "POST");
  EXPECT_EQ (seen.body, "text=hello%20world");
  EXPECT_EQ (seen.content_type, "application/x-www-form-urlencoded; charset=utf-8");

  // Headers other than the content type travel as they are.
  XeoskarSoupHttpProvider *provider = xeoskar_soup_http_provider_new ();
  XeoskarHttpRequest *request = xeoskar_http_request_new ("GET", (base_url + "/missing").c_str ());
  xeoskar_http_request_add_header (request, "X-Extra", "1");
  XeoskarHttpResponse *response
      = xeoskar_http_provider_send_request (XEOSKAR_HTTP_PROVIDER (provider), request);
  EXPECT_EQ (xeoskar_http_response_get_status (response), 404u);
  EXPECT_EQ (seen.extra, "1");
  g_object_unref (response);
  g_object_unref (request);
  g_object_unref (provider);
  g_object_unref (client);

  g_main_loop_quit (loop);
  runner.join ();
  g_main_loop_unref (loop);
  g_object_unref (server);
  g_main_context_unref (context);
}

} // namespace
