// The protocol engine against a byte-level peer on the other end of a
// socket pair: request ids, replies matched to requests, acknowledged
// writes, failures, and replies that arrive slowly or are oversized.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "xedalun/xedalun.h"
#include "main-loop.h"

namespace {

using Bytes = std::vector<guint8>;

// The top byte is widened to unsigned before its shift, since a byte of 0x80 or more shifted by 24
// would not fit in an int.
guint32
le32 (const guint8 *p)
{
  return p[0] | (p[1] << 8) | (p[2] << 16) | (guint32 (p[3]) << 24);
}

void
put32 (Bytes &b, guint32 v)
{
  for (int i = 0; i < 4; i++)
    b.push_back (static_cast<guint8> (v >> (8 * i)));
}

// A reply message with one document { ok: VALUE }.
Bytes
reply_to (gint32 response_to, gint32 value, guint32 operation = 1)
{
  MongoBson *d = mongo_bson_new_empty ();
  mongo_bson_append_int (d, "ok", value);
  Bytes b;
  // The length counts the whole message: 16 bytes of header, 20 of fixed reply fields and the
  // document.
  put32 (b, 36 + d->len);
  put32 (b, 1000);
  put32 (b, static_cast<guint32> (response_to));
  put32 (b, operation);
  put32 (b, 0);
  // This zero and the next are the two halves of the 64-bit cursor id; the offset and the document
  // count follow.
  put32 (b, 0);
  put32 (b, 0);
  put32 (b, 0);
  put32 (b, 1);
  b.insert (b.end (), d->data, d->data + d->len);
  mongo_bson_unref (d);
  return b;
}

// Tests pass its address as callback data, so it must stay in place until the request completes.
// The destructor releases whichever of reply and error was set; both clears accept null.
struct Outcome {
  bool done = false;
  MongoMessageReply *reply = nullptr;
  gboolean ok = FALSE;
  GError *error = nullptr;
  ~Outcome ()
  {
    g_clear_object (&reply);
    g_clear_error (&error);
  }
};

void
on_query (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *o = static_cast<Outcome *> (data);
  o->reply = mongo_protocol_query_finish (MONGO_PROTOCOL (source), result, &o->error);
  // Tests run the main loop until this flag is set and only then read the reply or the error, so
  // it is set last.
  o->done = true;
}

void
on_insert (GObject *source, GAsyncResult *result, gpointer data)
{
  auto *o = static_cast<Outcome *> (data);
  o->ok = mongo_protocol_insert_finish (MONGO_PROTOCOL (source), result, &o->error);
  o->done = true;
}

// The protocol owns one end of a socket pair through GIO, while the test plays the server on the
// other with plain blocking reads and writes. The main loop runs only where a test polls, so a
// test decides when replies are handled.
class ProtocolTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    int fds[2];
    ASSERT_EQ (socketpair (AF_UNIX, SOCK_STREAM, 0, fds), 0);
    peer_ = fds[1];
    // On success the GSocket takes over the descriptor, so only the peer's end is left for
    // TearDown to close.
    GSocket *socket = g_socket_new_from_fd (fds[0], nullptr);
    ASSERT_NE (socket, nullptr);
    GSocketConnection *conn = g_socket_connection_factory_create_connection (socket);
    g_object_unref (socket);
    protocol_ = MONGO_PROTOCOL (g_object_new (MONGO_TYPE_PROTOCOL, "io-stream", conn, nullptr));
    g_object_unref (conn);
    // The leading + turns the lambda into a plain function pointer, as G_CALLBACK needs; the
    // fixture therefore travels as user data. The message is copied into a string because the
    // error belongs to the emitter.
    g_signal_connect (protocol_, "failed", G_CALLBACK (+[] (MongoProtocol *, GError *e, gpointer d) {
      auto *self = static_cast<ProtocolTest *> (d);
      self->failures_++;
      self->failure_ = e->message;
    }),
        this);
    query_ = mongo_bson_new_empty ();
  }

  void
  TearDown () override
  {
    // A test that closes the peer itself sets it to -1, so the descriptor is not closed twice.
    if (peer_ >= 0)
      close (peer_);
    GIOStream *stream = mongo_protocol_get_io_stream (protocol_);
    if (!g_io_stream_is_closed (stream))
      g_io_stream_close (stream, nullptr, nullptr);
    // Let the reader see the closed stream and drop its reference.
    poll_until ([] { return false; }, 50);
    g_object_unref (protocol_);
    mongo_bson_unref (query_);
  }

  // Reads one whole message from the peer end.
  Bytes
  read_message ()
  {
    // The header is read first because its first four bytes give the length of the whole message,
    // header included; 38 means 22 more bytes. The read blocks this thread, so a request must
    // reach the socket without help from the main loop.
    Bytes b (16);
    EXPECT_TRUE (read_all (b.data (), 16));
    guint32 len = le32 (b.data ());
    b.resize (len);
    EXPECT_TRUE (read_all (b.data () + 16, len - 16));
    return b;
  }

  bool
  read_all (guint8 *p, size_t n)
  {
    // A stream read may return fewer bytes than asked for, so this goes on until all have come.
    // End of stream and errors both give false.
    while (n > 0)
      {
        ssize_t r = read (peer_, p, n);
        if (r <= 0)
          return false;
        p += r;
        n -= static_cast<size_t> (r);
      }
    return true;
  }

  void
  write_bytes (const Bytes &b)
  {
    // The single write must be taken whole, which suits the small messages sent here.
    ASSERT_EQ (write (peer_, b.data (), b.size ()), static_cast<ssize_t> (b.size ()));
  }

  void
  query (Outcome *o)
  {
    mongo_protocol_query_async (
        protocol_, "db.c", MONGO_QUERY_NONE, 0, 1, query_, nullptr, nullptr, on_query, o);
  }

  int peer_ = -1;
  MongoProtocol *protocol_ = nullptr;
  MongoBson *query_ = nullptr;
  int failures_ = 0;
  std::string failure_;
};

TEST_F (ProtocolTest, RepliesCompleteTheMatchingRequests)
{
  Outcome a, b;
  query (&a);
  query (&b);
  Bytes ma = read_message (), mb = read_message ();
  gint32 ida = static_cast<gint32> (le32 (ma.data () + 4));
  gint32 idb = static_cast<gint32> (le32 (mb.data () + 4));
  // Ids are compared as unsigned because the step from 0x7fffffff to 0x80000000 would overflow a
  // signed int.
  EXPECT_EQ (static_cast<guint32> (idb), static_cast<guint32> (ida) + 1);
  EXPECT_EQ (le32 (ma.data () + 12), 2004u);
  EXPECT_EQ (ma.size (), 38u);

  write_bytes (reply_to (12345, 0)); // answers nothing: dropped
  // The second request is answered first, so replies can only be matched by their responseTo, not
  // by order of arrival.
  write_bytes (reply_to (idb, 2));
  write_bytes (reply_to (ida, 1));
  ASSERT_TRUE (poll_until ([&] { return a.done && b.done; }));
  ASSERT_NE (a.reply, nullptr);
  ASSERT_NE (b.reply, nullptr);
  EXPECT_EQ (mongo_message_get_response_to (MONGO_MESSAGE (a.reply)), ida);
  EXPECT_EQ (mongo_message_get_response_to (MONGO_MESSAGE (b.reply)), idb);
  MongoBsonIter it;
  // The documents carry 2 for b and 1 for a, so finding 2 here shows that the contents were not
  // swapped either.
  auto *doc = static_cast<MongoBson *> (mongo_message_reply_get_documents (b.reply)->data);
  ASSERT_TRUE (mongo_bson_iter_init_find (&it, doc, "ok"));
  EXPECT_EQ (mongo_bson_iter_get_value_int (&it), 2);
  // The reply for id 12345 was dropped without counting as a failure of the connection.
  EXPECT_EQ (failures_, 0);
}

TEST_F (ProtocolTest, WritesWaitForTheirAcknowledgement)
{
  Outcome o;
  MongoBson *doc = mongo_bson_new_empty ();
  mongo_bson_append_string (doc, "k", "v");
  // One insert puts two messages on the wire: the insert itself, then a getlasterror query whose
  // id is one higher.
  mongo_protocol_insert_async (protocol_, "db.c", MONGO_INSERT_NONE, &doc, 1, nullptr, on_insert, &o);
  Bytes insert = read_message ();
  Bytes gle = read_message ();
  EXPECT_EQ (le32 (insert.data () + 12), 2002u);
  EXPECT_EQ (le32 (gle.data () + 12), 2004u);
  gint32 insert_id = static_cast<gint32> (le32 (insert.data () + 4));
  gint32 gle_id = static_cast<gint32> (le32 (gle.data () + 4));
  EXPECT_EQ (static_cast<guint32> (gle_id), static_cast<guint32> (insert_id) + 1);
  // The acknowledgement asks admin.$cmd for getlasterror with j.
  auto *q = MONGO_MESSAGE_QUERY (g_object_ref_sink (g_object_new (MONGO_TYPE_MESSAGE_QUERY, nullptr)));
  ASSERT_TRUE (mongo_message_load_from_data (MONGO_MESSAGE (q), gle.data () + 16, gle.size () - 16));
  EXPECT_STREQ (mongo_message_query_get_collection (q), "admin.$cmd");
  EXPECT_STREQ (mongo_message_query_get_command_name (q), "getlasterror");
  g_object_unref (q);

  // A reply that names the insert's own id must not complete the write. Running the loop for a
  // while gives a wrong completion the time to show up.
  write_bytes (reply_to (insert_id, 1));
  poll_until ([] { return false; }, 100);
  EXPECT_FALSE (o.done);
  // The document says ok: 0 and the insert still succeeds, so it is the arrival of this reply that
  // completes the write, not the value in it.
  write_bytes (reply_to (gle_id, 0));
  ASSERT_TRUE (poll_until ([&] { return o.done; }));
  EXPECT_TRUE (o.ok);
  mongo_bson_unref (doc);
}

TEST_F (ProtocolTest, ANonReplyFailsEveryPendingRequest)
{
  Outcome a, b;
  query (&a);
  query (&b);
  read_message ();
  read_message ();
  // The message is whole and well framed, but its operation is 2004, a query, where only replies
  // are accepted. Its responseTo of 0 picks out neither request, and both fail.
  write_bytes (reply_to (0, 0, 2004));
  ASSERT_TRUE (poll_until ([&] { return a.done && b.done; }));
  ASSERT_NE (a.error, nullptr);
  EXPECT_TRUE (g_error_matches (a.error, MONGO_PROTOCOL_ERROR, MONGO_PROTOCOL_ERROR_UNEXPECTED));
  EXPECT_STREQ (a.error->message, "An unexpected failure occurred.");
  ASSERT_NE (b.error, nullptr);
  // Two requests fail, yet the signal is emitted once, for the connection as a whole.
  EXPECT_EQ (failures_, 1);
  EXPECT_TRUE (g_io_stream_is_closed (mongo_protocol_get_io_stream (protocol_)));

  // Later requests fail when they are written.
  Outcome c;
  query (&c);
  ASSERT_TRUE (poll_until ([&] { return c.done; }));
  EXPECT_NE (c.error, nullptr);
}

TEST_F (ProtocolTest, OversizedRepliesAreRefusedBeforeTheirBody)
{
  Outcome a;
  query (&a);
  read_message ();
  Bytes header;
  // The operation is a valid reply, so only the length is wrong. No body is ever sent, so a reader
  // that waited for one would never finish the request.
  put32 (header, 0x7fffffff);
  put32 (header, 1);
  put32 (header, 0);
  put32 (header, 1);
  write_bytes (header);
  ASSERT_TRUE (poll_until ([&] { return a.done; }));
  EXPECT_NE (a.error, nullptr);
  EXPECT_EQ (failures_, 1);
}

TEST_F (ProtocolTest, ASlowReplyDoesNotBlockTheMainLoop)
{
  Outcome a;
  query (&a);
  Bytes m = read_message ();
  Bytes r = reply_to (static_cast<gint32> (le32 (m.data () + 4)), 7);
  // The first 20 bytes are the header and the flags, so the reader knows the full length and is
  // left waiting inside the body.
  write_bytes (Bytes (r.begin (), r.begin () + 20));
  // Timers keep firing while the rest of the body is missing.
  int ticks = 0;
  guint timer = g_timeout_add (
      5,
      +[] (gpointer d) -> gboolean {
        (*static_cast<int *> (d))++;
        return G_SOURCE_CONTINUE;
      },
      &ticks);
  // The condition needs both the ticks and the reply, and the reply cannot complete yet, so the
  // loop runs for the full time and false is the expected result.
  EXPECT_FALSE (poll_until ([&] { return ticks >= 5 && a.done; }, 200));
  EXPECT_GE (ticks, 5);
  EXPECT_FALSE (a.done);
  write_bytes (Bytes (r.begin () + 20, r.end ()));
  ASSERT_TRUE (poll_until ([&] { return a.done; }));
  // The timer writes to the local counter, so it has to go before the counter does.
  g_source_remove (timer);
  ASSERT_NE (a.reply, nullptr);
  EXPECT_EQ (mongo_message_reply_get_count (a.reply), 1u);
}

TEST_F (ProtocolTest, PeerClosingFailsPendingRequests)
{
  Outcome a;
  query (&a);
  read_message ();
  close (peer_);
  // This marks the descriptor as closed for TearDown.
  peer_ = -1;
  ASSERT_TRUE (poll_until ([&] { return a.done; }));
  EXPECT_NE (a.error, nullptr);
  EXPECT_EQ (failures_, 1);
}

TEST (CompletionQueue, CompletesInQueuingOrderFromAnyThread)
{
  std::vector<int> order;
  auto cb = +[] (GObject *, GAsyncResult *res, gpointer data) {
    auto *o = static_cast<std::vector<int> *> (data);
    // Each result carries its index as its value, so the vector records the order in which
    // callbacks ran.
    o->push_back (GPOINTER_TO_INT (g_simple_async_result_get_op_res_gpointer (G_SIMPLE_ASYNC_RESULT (res))));
  };
  std::vector<GSimpleAsyncResult *> results;
  for (int i = 0; i < 4; i++)
    {
      GSimpleAsyncResult *r = g_simple_async_result_new (nullptr, cb, &order, nullptr);
      g_simple_async_result_set_op_res_gpointer (r, GINT_TO_POINTER (i), nullptr);
      results.push_back (r);
    }
  mongo_simple_async_result_complete_in_idle (results[0]);
  // Joining at once means each call has returned before the next is made, so the queuing order is
  // fixed as 0, 1, 2, 3 although two calls come from other threads.
  std::thread ([&] { mongo_simple_async_result_complete_in_idle (results[1]); }).join ();
  mongo_simple_async_result_complete_in_idle (results[2]);
  std::thread ([&] { mongo_simple_async_result_complete_in_idle (results[3]); }).join ();
  // The queue holds its own references.
  for (GSimpleAsyncResult *r : results)
    g_object_unref (r);
  // Nothing has run yet, not even for the calls made on this thread: completion always waits for
  // the main loop.
  EXPECT_TRUE (order.empty ());
  gint64 end = g_get_monotonic_time () + 5 * G_USEC_PER_SEC;
  while (order.size () < 4 && g_get_monotonic_time () < end)
    g_main_context_iteration (nullptr, TRUE);
  EXPECT_EQ (order, (std::vector<int>{ 0, 1, 2, 3 }));
  EXPECT_STREQ (g_source_get_name (mongo_source_get_source ()), "MongoSource");
}

} // namespace

namespace {

// The protocol against an independent peer that writes its replies with
// python3-bson, in pieces, after a reply for an unknown request.
TEST (ProtocolPeer, RepliesFromAnIndependentPeer)
{
  GError *error = nullptr;
  GSubprocess *peer = g_subprocess_new (G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error, PYTHON3, WIRE_PEER, nullptr);
  ASSERT_NE (peer, nullptr) << error->message;
  GDataInputStream *lines = g_data_input_stream_new (g_subprocess_get_stdout_pipe (peer));
  // The peer prints its port as its first line, so this blocking read also waits until the port is
  // known.
  gchar *port = g_data_input_stream_read_line (lines, nullptr, nullptr, nullptr);
  ASSERT_NE (port, nullptr);
  GSocketClient *client = g_socket_client_new ();
  GSocketConnection *conn = g_socket_client_connect_to_host (
      client, "127.0.0.1", static_cast<guint16> (atoi (port)), nullptr, &error);
  g_free (port);
  ASSERT_NE (conn, nullptr) << error->message;
  MongoProtocol *protocol = MONGO_PROTOCOL (g_object_new (MONGO_TYPE_PROTOCOL, "io-stream", conn, nullptr));

  Outcome q;
  MongoBson *query = mongo_bson_new_empty ();
  mongo_protocol_query_async (
      protocol, "db.c", MONGO_QUERY_NONE, 0, 1, query, nullptr, nullptr, on_query, &q);
  Outcome ins;
  MongoBson *doc = mongo_bson_new ();
  mongo_protocol_insert_async (protocol, "db.c", MONGO_INSERT_NONE, &doc, 1, nullptr, on_insert, &ins);
  gint64 end = g_get_monotonic_time () + 10 * G_USEC_PER_SEC;
  // Both requests are in flight together, and the loop runs until both are done or ten seconds
  // have passed.
  while (!(q.done && ins.done) && g_get_monotonic_time () < end)
    g_main_context_iteration (nullptr, TRUE);
  ASSERT_NE (q.reply, nullptr) << (q.error ? q.error->message : "not done");
  GList *docs = mongo_message_reply_get_documents (q.reply);
  ASSERT_NE (docs, nullptr);
  gchar *text = mongo_bson_to_string (static_cast<MongoBson *> (docs->data), FALSE);
  EXPECT_STREQ (text, "{ \"peer\": \"python\", \"n\": NumberLong(5) }");
  g_free (text);
  EXPECT_TRUE (ins.ok) << (ins.error ? ins.error->message : "");

  // The stream is closed before the wait, which blocks this thread without running the main loop.
  // The wait reports that the child has ended, whatever its exit status.
  g_io_stream_close (G_IO_STREAM (conn), nullptr, nullptr);
  EXPECT_TRUE (g_subprocess_wait (peer, nullptr, nullptr));
  end = g_get_monotonic_time () + G_USEC_PER_SEC / 10;
  // These iterations do not block; for a tenth of a second they let the protocol handle the closed
  // stream before its reference is dropped.
  while (g_get_monotonic_time () < end)
    g_main_context_iteration (nullptr, FALSE);
  mongo_bson_unref (doc);
  mongo_bson_unref (query);
  g_object_unref (protocol);
  g_object_unref (conn);
  g_object_unref (client);
  g_object_unref (lines);
  g_object_unref (peer);
}

} // namespace
