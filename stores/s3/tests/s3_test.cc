// The object-store client against a capturing HTTP peer (exact requests,
// signatures and error replies) and a real object-store server on loopback.
#include <xeoptra/aws-s3-client.h>

#include <gtest/gtest.h>

#include "loopback.h"
#include "main-loop.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test_support::free_port;
using test_support::port_open;

// Runs a command to its end and returns its standard output, failing the test on a nonzero exit
// and showing what it wrote to standard error. The arguments are taken by value because argv
// points into their storage, and the list must end in NULL.
std::string
run (std::vector<std::string> args)
{
  std::vector<char *> argv;
  for (auto &a : args)
    argv.push_back (a.data ());
  argv.push_back (nullptr);
  gchar *out = nullptr, *err = nullptr;
  gint status = 0;
  GError *error = nullptr;
  EXPECT_TRUE (g_spawn_sync (
      nullptr, argv.data (), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status, &error));
  EXPECT_TRUE (g_spawn_check_wait_status (status, nullptr)) << err;
  std::string r = out ? out : "";
  g_free (out);
  g_free (err);
  return r;
}

/* A child process stopped with the fixture. */
struct Child {
  GPid pid = 0;
  // Acts as a fallback for a fixture that did not stop its child. A pid of 0 means nothing is
  // running, so teardown resets it after waiting; otherwise this would signal a pid that may since
  // belong to another process.
  ~Child ()
  {
    if (pid)
      {
        kill (pid, SIGTERM);
        waitpid (pid, nullptr, 0);
      }
  }
};

// Collects what one transfer reports. The callbacks hold its address, so it must outlive the
// transfer, and each transfer needs a fresh one: with done already true, wait_for would return at
// once.
struct Outcome {
  bool done = false;
  gboolean ok = FALSE;
  GError *error = nullptr;
  std::string body;
  int chunks = 0;
  // Chunk number at which collect asks to stop. The count never reaches -1, so the default takes
  // the whole body.
  int stop_after = -1;
  ~Outcome ()
  {
    g_clear_error (&error);
  }
};

gboolean
collect (AwsS3Client *, SoupMessage *, SoupBuffer *buffer, gpointer data)
{
  auto *o = static_cast<Outcome *> (data);
  o->body.append (buffer->data, buffer->length);
  // Counts first, then compares: with stop_after 1 the first chunk gives 1 != 1, which is false
  // and cancels the read.
  return ++o->chunks != o->stop_after;
}

void
read_done (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *o = static_cast<Outcome *> (data);
  // Catches a request that reports twice, which the single-completion rule of the client forbids.
  EXPECT_FALSE (o->done) << "completed twice";
  o->ok = aws_s3_client_read_finish (AWS_S3_CLIENT (source), result, &o->error);
  o->done = true;
}

void
write_done (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *o = static_cast<Outcome *> (data);
  o->ok = aws_s3_client_write_finish (AWS_S3_CLIENT (source), result, &o->error);
  o->done = true;
}

void
wait_for (Outcome &o)
{
  // Gives up after the timeout. The assertion leaves only this helper, not the test that called
  // it, so tests still check the outcome themselves.
  ASSERT_TRUE (test_support::run_until ([&o] { return o.done; }, 20));
  // Let any stray second completion show itself.
  for (int i = 0; i < 5; i++)
    g_main_context_iteration (nullptr, FALSE);
}

class S3Client : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    client = AWS_S3_CLIENT (g_object_new (AWS_TYPE_S3_CLIENT, nullptr));
    aws_s3_client_set_credentials (client, aws_credentials_new ("AKID", "sekrit"));
    // The setter took its own reference, so the one from aws_credentials_new is dropped here
    // through the borrowed pointer. The client is then the sole owner.
    g_object_unref (aws_s3_client_get_credentials (client));
  }
  void
  TearDown () override
  {
    g_object_unref (client);
  }

  void
  read (const char *bucket, const char *path, Outcome &o)
  {
    // The same outcome serves as handler data and as callback data, so chunks and the final result
    // end up together.
    aws_s3_client_read_async (client, bucket, path, collect, &o, nullptr, nullptr, read_done, &o);
    wait_for (o);
  }

  void
  write (const char *bucket, const char *path, const std::string &body, Outcome &o)
  {
    // The stream gets its own heap copy of the body and frees it with g_free, so it does not
    // depend on the caller's string.
    GInputStream *in
        = g_memory_input_stream_new_from_data (g_memdup2 (body.data (), body.size ()), body.size (), g_free);
    aws_s3_client_write_async (client, bucket, path, in, write_done, &o);
    // The running copy operation holds its own reference to the stream, so the test can let go
    // before the write has finished.
    g_object_unref (in);
    wait_for (o);
  }

  AwsS3Client *client;
};

/* The capturing peer: a Python HTTP server that logs requests. */
class Captured : public S3Client {
protected:
  void
  SetUp () override
  {
    S3Client::SetUp ();
    dir = g_dir_make_tmp ("xeoptra-XXXXXX", nullptr);
    log = std::string (dir) + "/requests";
    const char *argv[] = { PYTHON3, S3_PEER, "capture", log.c_str (), nullptr };
    // DO_NOT_REAP_CHILD leaves the child for the waitpid in teardown; without it GLib would
    // collect the exit status itself.
    ASSERT_TRUE (g_spawn_async_with_pipes (nullptr, const_cast<gchar **> (argv), nullptr,
        G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &peer.pid, nullptr, &peer_out, nullptr, nullptr));
    char buf[16] = {};
    // The pipe stays open for the peer's life: closing it early could
    // break the peer's own write of the port.
    ASSERT_GT (::read (peer_out, buf, sizeof buf - 1), 0);
    // The peer prints the port it listens on. The blocking read above therefore also waits until
    // it has started, and the zeroed buffer, read one byte short, ends the text.
    port = atoi (buf);
    aws_s3_client_set_host (client, "127.0.0.1");
    aws_s3_client_set_secure (client, FALSE);
    aws_s3_client_set_port (client, port);
  }
  void
  TearDown () override
  {
    // The client goes first, while its peer is still up. googletest also runs teardown after a
    // fatal failure in SetUp, hence the checks on the pid and the pipe below.
    S3Client::TearDown ();
    if (peer.pid)
      {
        kill (peer.pid, SIGTERM);
        waitpid (peer.pid, nullptr, 0);
        peer.pid = 0;
      }
    if (peer_out >= 0)
      close (peer_out);
    unlink (log.c_str ());
    rmdir (dir);
    g_free (dir);
  }

  /* Every logged request as (method, path, header lines, body). */
  std::vector<std::string>
  requests ()
  {
    std::ifstream f (log);
    std::vector<std::string> r;
    // The log holds one JSON object per line, so the number of lines is the number of requests.
    for (std::string line; std::getline (f, line);)
      r.push_back (line);
    return r;
  }

  // The path is a Python expression on the parsed object d, such as d['headers']['Date'], not a
  // plain member name.
  std::string
  field (const std::string &json_line, const char *path)
  {
    JsonValue v (json_line);
    return v.get (path);
  }

  /* A tiny reader of one JSON string member, through Python. */
  struct JsonValue {
    std::string text;
    explicit JsonValue (std::string t) : text (std::move (t))
    {
    }
    std::string
    get (const char *expr)
    {
      // Python prints without a trailing newline so that results compare exactly. The JSON goes in
      // as an argument rather than inside the code, which spares it any quoting.
      std::string code = std::string ("import json,sys;d=json.loads(sys.argv[1]);print(") + expr + ",end='')";
      return run ({ PYTHON3, "-c", code, text });
    }
  };

  gint peer_out = -1;
  gchar *dir = nullptr;
  std::string log;
  Child peer;
  int port = 0;
};

TEST_F (Captured, SignedGetStreamsChunksAndCompletesOnce)
{
  Outcome o;
  // The three leading slashes must vanish from both the request path and the signed text.
  read ("b", "///p/q.txt", o);
  ASSERT_TRUE (o.ok) << o.error->message;
  EXPECT_EQ (o.body, "one,two,three");
  auto reqs = requests ();
  // Exactly one logged request shows that the transfer was neither repeated nor split.
  ASSERT_EQ (reqs.size (), 1u);
  const std::string &r = reqs[0];
  EXPECT_EQ (field (r, "d['method']"), "GET");
  EXPECT_EQ (field (r, "d['path']"), "/b/p/q.txt");
  EXPECT_EQ (field (r, "d['headers']['Host']"), "s3.amazonaws.com");
  // The date is picked by the client at send time, so the expected signature has to be computed
  // from the captured header.
  const std::string date = field (r, "d['headers']['Date']");
  EXPECT_TRUE (g_str_has_suffix (date.c_str (), " GMT")) << date;
  // The signature is HMAC-SHA1 of "GET\n\n\nDATE\n/b/p/q.txt" with the
  // secret key, checked independently.
  const std::string expected = run ({ PYTHON3, "-c",
      "import base64,hmac,hashlib,sys;print('AWS AKID:'+base64.b64encode(hmac.new(b'sekrit',"
      "('GET\\n\\n\\n'+sys.argv[1]+'\\n/b/p/q.txt').encode(),hashlib.sha1).digest()).decode(),end='')",
      date });
  EXPECT_EQ (field (r, "d['headers']['Authorization']"), expected);
}

TEST_F (Captured, NamesAreEncodedInPathAndSignature)
{
  Outcome o;
  // Puts a space, "?", "#" and "%" into the names. Each must arrive percent-encoded, with "%" as
  // %25, while the slash between directory and file stays as it is.
  read ("my bucket", "dir/a?b#c%d e", o);
  ASSERT_TRUE (o.ok);
  auto reqs = requests ();
  ASSERT_EQ (reqs.size (), 1u);
  EXPECT_EQ (field (reqs[0], "d['path']"), "/my%20bucket/dir/a%3Fb%23c%25d%20e");
}

TEST_F (Captured, ErrorStatusesMapToCodes)
{
  // The bucket name selects the peer's reply. The codes are written as numbers because the
  // client's enum is private to its source file.
  struct Case {
    const char *bucket;
    int code;
    const char *message;
  } cases[] = {
    { "status-404", 404, "The requested object was not found." },
    { "status-403", 1, "The request was invalid." },
    { "status-500", 3, "An unknown error occurred." },
  };
  for (const auto &c : cases)
    {
      Outcome o;
      read (c.bucket, "x", o);
      EXPECT_FALSE (o.ok) << c.bucket;
      ASSERT_NE (o.error, nullptr);
      EXPECT_EQ (o.error->domain, AWS_S3_CLIENT_ERROR);
      EXPECT_EQ (o.error->code, c.code) << c.bucket;
      EXPECT_STREQ (o.error->message, c.message);
      // An error reply can carry a body of its own, and that must not reach the handler as if it
      // were object data.
      EXPECT_EQ (o.chunks, 0) << "handler called after failure";
    }
}

TEST_F (Captured, BodyCutShortIsNoSuccess)
{
  // The connection closes before the promised length arrived.
  Outcome o;
  read ("truncated", "x", o);
  EXPECT_FALSE (o.ok) << "read as whole: " << o.body;
  EXPECT_NE (o.error, nullptr);
}

TEST_F (Captured, HandlerReturningFalseCancels)
{
  Outcome o;
  // Stopping at the first chunk leaves the rest of the reply unread, so the count of 1 below shows
  // that no chunk is delivered after the refusal.
  o.stop_after = 1;
  read ("b", "k", o);
  EXPECT_FALSE (o.ok);
  ASSERT_NE (o.error, nullptr);
  EXPECT_EQ (o.error->code, 2);
  EXPECT_STREQ (o.error->message, "The request was cancelled.");
  EXPECT_EQ (o.chunks, 1);
}

TEST_F (Captured, HostSettingChangesUrlNotHostHeader)
{
  // The name still leads to the loopback peer, so the request arrives, while the Host header keeps
  // the client's fixed value.
  aws_s3_client_set_host (client, "localhost");
  Outcome o;
  read ("b", "k", o);
  ASSERT_TRUE (o.ok);
  EXPECT_EQ (field (requests ().at (0), "d['headers']['Host']"), "s3.amazonaws.com");
}

TEST_F (Captured, SecureSchemeIsTlsAndFailsOnPlainPeer)
{
  // With "secure" the client speaks TLS to the plain peer: the read
  // must fail once with an error, not succeed.
  aws_s3_client_set_secure (client, TRUE);
  Outcome o;
  read ("b", "k", o);
  EXPECT_FALSE (o.ok);
  EXPECT_NE (o.error, nullptr);
}

TEST_F (Captured, UnreachablePeerFailsOnce)
{
  // Nothing listens on a port that was just found free, so no HTTP status ever arrives. The
  // transport failure must map to the unknown error, 3, and not to an invalid request.
  aws_s3_client_set_port (client, free_port ());
  Outcome o;
  read ("b", "k", o);
  EXPECT_FALSE (o.ok);
  ASSERT_NE (o.error, nullptr);
  EXPECT_EQ (o.error->code, 3);
}

TEST (S3Settings, PortAndCredentials)
{
  AwsS3Client *client = AWS_S3_CLIENT (g_object_new (AWS_TYPE_S3_CLIENT, nullptr));
  // Without an explicit port the getter reports 0, not the 443 that a request would use.
  EXPECT_EQ (aws_s3_client_get_port (client), 0u);
  EXPECT_FALSE (aws_s3_client_get_port_set (client));
  EXPECT_TRUE (aws_s3_client_get_secure (client));
  EXPECT_STREQ (aws_s3_client_get_host (client), "s3.amazonaws.com");
  AwsCredentials *creds = aws_s3_client_get_credentials (client);
  ASSERT_TRUE (AWS_IS_CREDENTIALS (creds));
  EXPECT_STREQ (aws_credentials_get_access_key (creds), "");
  aws_s3_client_set_port (client, 8080);
  EXPECT_TRUE (aws_s3_client_get_port_set (client));
  EXPECT_EQ (aws_s3_client_get_port (client), 8080u);
  // Zero is the way to withdraw a port, and the flag has to follow it back to FALSE.
  aws_s3_client_set_port (client, 0);
  EXPECT_FALSE (aws_s3_client_get_port_set (client));
  gboolean tls_strict = FALSE, system_ca = FALSE;
  // Reads the TLS settings back from the session, which guards the values set when the client is
  // constructed.
  g_object_get (client, "ssl-strict", &tls_strict, "ssl-use-system-ca-file", &system_ca, nullptr);
  EXPECT_TRUE (tls_strict);
  EXPECT_TRUE (system_ca);
  g_object_unref (client);
}

void
count_notify (GObject *, GParamSpec *, gpointer data)
{
  ++*static_cast<int *> (data);
}

TEST (S3Settings, NullHostRestoresTheDefault)
{
  // Both routes must behave alike: the direct setter call and g_object_set, which arrives at the
  // same setter through the property handler.
  struct Case {
    const char *how;
    void (*unset) (AwsS3Client *);
  } cases[] = {
    { "setter", [] (AwsS3Client *c) { aws_s3_client_set_host (c, nullptr); } },
    { "property", [] (AwsS3Client *c) { g_object_set (c, "host", nullptr, nullptr); } },
  };
  for (const auto &c : cases)
    {
      AwsS3Client *client = AWS_S3_CLIENT (g_object_new (AWS_TYPE_S3_CLIENT, nullptr));
      aws_s3_client_set_host (client, "objects.example.org");
      int notified = 0;
      g_signal_connect (client, "notify::host", G_CALLBACK (count_notify), &notified);
      c.unset (client);
      EXPECT_STREQ (aws_s3_client_get_host (client), "s3.amazonaws.com") << c.how;
      // g_object_set queues a notification of its own besides the setter's, but GObject merges the
      // two while notifications are frozen, so one is expected on either route.
      EXPECT_EQ (notified, 1) << c.how;
      gchar *host = nullptr;
      g_object_get (client, "host", &host, nullptr);
      EXPECT_STREQ (host, "s3.amazonaws.com") << c.how;
      // g_object_get returns a copy that the caller frees, unlike the borrowed string from
      // aws_s3_client_get_host.
      g_free (host);
      g_object_unref (client);
    }
}

TEST (S3Credentials, SignMatchesIndependentHmac)
{
  AwsCredentials *c = aws_credentials_new ("a", "key");
  // A length of 4 must sign only "text" out of the longer string, while -1 in the next call means
  // the whole string. Both are therefore checked against an HMAC of "text".
  gchar *sha1 = aws_credentials_sign (c, "text-and-more", 4, G_CHECKSUM_SHA1);
  gchar *sha256 = aws_credentials_sign (c, "text", -1, G_CHECKSUM_SHA256);
  EXPECT_EQ (std::string (sha1),
      run ({ PYTHON3, "-c",
          "import base64,hmac,hashlib;print(base64.b64encode(hmac.new(b'key',b'text',hashlib.sha1)"
          ".digest()).decode(),end='')" }));
  EXPECT_EQ (std::string (sha256),
      run ({ PYTHON3, "-c",
          "import base64,hmac,hashlib;print(base64.b64encode(hmac.new(b'key',b'text',hashlib.sha256)"
          ".digest()).decode(),end='')" }));
  g_free (sha1);
  g_free (sha256);
  aws_credentials_set_secret_key (c, nullptr);
  EXPECT_STREQ (aws_credentials_get_secret_key (c), "");
  g_object_unref (c);
}

/* The real object-store server. */
class RealServer : public S3Client {
protected:
  void
  SetUp () override
  {
    S3Client::SetUp ();
    ASSERT_TRUE (g_file_test (S3_SERVER, G_FILE_TEST_IS_EXECUTABLE))
        << S3_SERVER << " missing: run scripts/install-deps";
    dir = g_dir_make_tmp ("xeoptra-s3-XXXXXX", nullptr);
    // The number is chosen before the server starts, because it has to be passed on the command
    // line.
    port = free_port ();
    const std::string p = std::to_string (port);
    // This server leaves the Date header out of its own string to sign, so
    // it cannot check a correct signature; the exact signature is checked
    // against the capturing peer above.  Unknown access keys still fail.
    const char *argv[] = { S3_SERVER, "-d", dir, "-a", "127.0.0.1", "-p", p.c_str (), "--silent",
      "--no-vhost-buckets", "--allow-mismatched-signatures", "--configure-bucket", "data", nullptr };
    ASSERT_TRUE (g_spawn_async (nullptr, const_cast<gchar **> (argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
        nullptr, nullptr, &server.pid, nullptr));
    // Polls every 50 ms for at most 300 rounds, about 15 seconds, since the server gives no other
    // sign here that it is ready.
    for (int i = 0; i < 300 && !port_open (port); i++)
      g_usleep (50000);
    ASSERT_TRUE (port_open (port));
    // Changes the credentials object that the client already holds, so no further setter call is
    // needed for signing to use the new keys.
    aws_credentials_set_access_key (aws_s3_client_get_credentials (client), "S3RVER");
    aws_credentials_set_secret_key (aws_s3_client_get_credentials (client), "S3RVER");
    aws_s3_client_set_host (client, "127.0.0.1");
    aws_s3_client_set_secure (client, FALSE);
    aws_s3_client_set_port (client, port);
  }
  void
  TearDown () override
  {
    S3Client::TearDown ();
    if (server.pid)
      {
        kill (server.pid, SIGTERM);
        waitpid (server.pid, nullptr, 0);
        server.pid = 0;
      }
    // The server is stopped and waited for first, so it cannot write into the directory during
    // removal. Its contents call for a recursive delete rather than rmdir.
    run ({ "/bin/rm", "-rf", dir });
    g_free (dir);
  }
  // Runs the Python helper as a second, independent client of the same bucket. This way an
  // encoding mistake that the C++ client makes alike in reading and writing still shows up.
  std::string
  peer (const char *what, const std::string &key = "")
  {
    std::vector<std::string> args{ PYTHON3, S3_PEER, what, std::to_string (port), "data" };
    if (!key.empty ())
      args.push_back (key);
    return run (args);
  }

  gchar *dir = nullptr;
  Child server;
  int port = 0;
};

TEST_F (RealServer, PutGetListDeleteWithAwkwardKeys)
{
  // Apart from the plain one, these keys hold characters with a meaning in URLs. An unescaped
  // "q?x=1", for instance, would address the object "q" with a query.
  const std::vector<std::string> keys
      = { "plain.txt", "dir/with space.txt", "q?x=1", "hash#frag", "100%", "mix ?#% end" };
  for (const auto &k : keys)
    {
      Outcome o;
      write ("data", k.c_str (), "body of " + k, o);
      ASSERT_TRUE (o.ok) << k << ": " << (o.error ? o.error->message : "");
    }
  std::string listed = peer ("list");
  // Matching the key together with its newline requires the listed name to end there, so a longer
  // name that merely starts with the key does not count.
  for (const auto &k : keys)
    EXPECT_NE (listed.find (k + "\n"), std::string::npos) << k << " not in\n" << listed;
  for (const auto &k : keys)
    {
      EXPECT_EQ (peer ("get", k), "body of " + k);
      Outcome o;
      read ("data", k.c_str (), o);
      ASSERT_TRUE (o.ok) << k << ": " << (o.error ? o.error->message : "");
      EXPECT_EQ (o.body, "body of " + k);
    }
  // Deleting through the helper leaves the client to discover the missing object by itself, which
  // a real server answers with 404.
  peer ("delete", "q?x=1");
  Outcome gone;
  read ("data", "q?x=1", gone);
  EXPECT_FALSE (gone.ok);
  ASSERT_NE (gone.error, nullptr);
  EXPECT_EQ (gone.error->code, 404);
}

TEST_F (RealServer, UnknownAccessKeyIsRefused)
{
  aws_credentials_set_access_key (aws_s3_client_get_credentials (client), "NOBODY");
  Outcome o;
  read ("data", "anything", o);
  EXPECT_FALSE (o.ok);
  ASSERT_NE (o.error, nullptr);
  // A refused key is a 4xx reply other than 404, so it comes back as the invalid-request code.
  EXPECT_EQ (o.error->code, 1);
}

TEST_F (RealServer, LargeObjectArrivesInChunks)
{
  std::string big (3 * 1024 * 1024, 'x');
  // Breaks up the uniform filler with a letter every 997 bytes: "a" at 0, then "j" at 997, since
  // 997 % 26 is 9. Lost or swapped chunks would then be likely to change the content and not only
  // the length.
  for (size_t i = 0; i < big.size (); i += 997)
    big[i] = static_cast<char> ('a' + i % 26);
  Outcome w;
  write ("data", "big", big, w);
  ASSERT_TRUE (w.ok);
  Outcome o;
  // Written as "big" but read as "/big": both must name the same object, because leading slashes
  // are dropped.
  read ("data", "/big", o);
  ASSERT_TRUE (o.ok);
  EXPECT_EQ (o.body, big);
  // More than one handler call shows that the body was streamed and not delivered in a single
  // piece.
  EXPECT_GT (o.chunks, 1);
}

} // namespace
