// XMPP connections over a socket pair, a loopback stream and a stream that
// accepts only a few bytes per write.
#include "connection-pair.h"

#include <sys/socket.h>
#include <unistd.h>
#include <cstring>

namespace {

// A macro and not a constant, so that it can be joined to the string literals around it.
#define STREAM_NS "http://etherx.jabber.org/streams"

TEST_F (ConnectionPair, StanzasBothWays)
{
  Pending open_sent, open_received;
  // The receive starts before anything has been sent, so it has to stay pending and complete when
  // the header arrives.
  muvex_xmpp_connection_recv_open_async (b, nullptr, on_done, &open_received);
  muvex_xmpp_connection_send_open_async (
      a, "example.com", "me@example.com", "1.0", "en", "s-1", nullptr, on_done, &open_sent);
  ASSERT_TRUE (open_sent.wait ());
  ASSERT_TRUE (open_received.wait ());
  ASSERT_TRUE (muvex_xmpp_connection_send_open_finish (a, open_sent.res, nullptr));

  // The finish call fills these with strings that the test owns, and each is freed below.
  gchar *to, *from, *version, *lang, *id;
  ASSERT_TRUE (muvex_xmpp_connection_recv_open_finish (
      b, open_received.res, &to, &from, &version, &lang, &id, nullptr));
  EXPECT_STREQ ("example.com", to);
  EXPECT_STREQ ("me@example.com", from);
  EXPECT_STREQ ("1.0", version);
  EXPECT_STREQ ("en", lang);
  EXPECT_STREQ ("s-1", id);
  g_free (to);
  g_free (from);
  g_free (version);
  g_free (lang);
  g_free (id);

  // The two directions are opened separately. Up to here only a may send, and b needs its own open
  // before it can send the iq.
  send_open (b);
  recv_open (a);

  // The ampersand must be escaped on the wire and restored by the reader; the comparison of the
  // nodes shows whether both happened.
  MuvexStanza *msg = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT,
      "me@example.com", "you@example.com", '(', "body", '$', "hello & goodbye", ')', 0);
  send (a, msg);
  MuvexStanza *got = recv (b);
  ASSERT_NE (nullptr, got);
  EXPECT_TRUE (muvex_node_equal (muvex_stanza_get_top_node (msg), muvex_stanza_get_top_node (got)));
  g_object_unref (got);

  gchar *iq_id = muvex_xmpp_connection_new_id (b);
  MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr, nullptr,
      '@', "id", iq_id, '(', "ping", ':', "urn:xmpp:ping", ')', 0);
  send (b, iq);
  got = recv (a);
  ASSERT_NE (nullptr, got);
  EXPECT_STREQ (iq_id, muvex_node_get_attribute (muvex_stanza_get_top_node (got), "id"));
  g_object_unref (got);
  g_free (iq_id);

  /* a white-space ping is one space and is invisible to the receiver */
  Pending ping;
  muvex_xmpp_connection_send_whitespace_ping_async (a, nullptr, on_done, &ping);
  ASSERT_TRUE (ping.wait ());
  ASSERT_TRUE (muvex_xmpp_connection_send_whitespace_ping_finish (a, ping.res, nullptr));
  // The same stanza is sent again after the ping. If the space had been taken for content, the
  // next receive would not give this message.
  send (a, msg);
  got = recv (b);
  ASSERT_NE (nullptr, got);
  EXPECT_TRUE (muvex_stanza_has_type (got, MUVEX_STANZA_TYPE_MESSAGE));
  g_object_unref (got);

  /* the stream end fails a pending receive, then later ones at start */
  Pending pending_recv;
  // This receive has to be running before the close is sent. It then ends with STREAM_CLOSED,
  // while one started after the end gets ALREADY_CLOSED, as checked next.
  muvex_xmpp_connection_recv_stanza_async (b, nullptr, on_done, &pending_recv);
  Pending closed;
  muvex_xmpp_connection_send_close_async (a, nullptr, on_done, &closed);
  ASSERT_TRUE (closed.wait ());
  ASSERT_TRUE (muvex_xmpp_connection_send_close_finish (a, closed.res, nullptr));
  ASSERT_TRUE (pending_recv.wait ());
  GError *error = nullptr;
  EXPECT_EQ (nullptr, muvex_xmpp_connection_recv_stanza_finish (b, pending_recv.res, &error));
  EXPECT_TRUE (
      g_error_matches (error, MUVEX_XMPP_CONNECTION_ERROR, MUVEX_XMPP_CONNECTION_ERROR_STREAM_CLOSED));
  EXPECT_STREQ ("Stream closed", error->message);
  g_clear_error (&error);

  EXPECT_EQ (nullptr, recv (b, &error));
  EXPECT_TRUE (
      g_error_matches (error, MUVEX_XMPP_CONNECTION_ERROR, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED));
  EXPECT_STREQ ("Connection has been closed for reading stanzas", error->message);
  g_clear_error (&error);

  g_object_unref (iq);
  g_object_unref (msg);
}

// One row of a table of refused operations: start launches the call, and finish must return false
// with exactly this domain, code and message. The std::function members let rows hold lambdas of
// different types.
struct CheckCase {
  const char *name;
  std::function<void (MuvexXmppConnection *, Pending *)> start;
  std::function<gboolean (MuvexXmppConnection *, GAsyncResult *, GError **)> finish;
  GQuark domain;
  gint code;
  const char *message;
};

TEST_F (ConnectionPair, StartChecks)
{
  // The lambdas below capture just the pointer, so the stanza has to live until the last table has
  // run.
  MuvexStanza *msg
      = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, 0);
  auto send_stanza = [msg] (MuvexXmppConnection *c, Pending *p) {
    muvex_xmpp_connection_send_stanza_async (c, msg, nullptr, on_done, p);
  };
  auto send_stanza_finish = [] (MuvexXmppConnection *c, GAsyncResult *r, GError **e) {
    return muvex_xmpp_connection_send_stanza_finish (c, r, e);
  };
  auto recv_stanza = [] (MuvexXmppConnection *c, Pending *p) {
    muvex_xmpp_connection_recv_stanza_async (c, nullptr, on_done, p);
  };
  // Reduces the stanza to a yes or no so that receives fit into the table. If one does arrive, it
  // is released here.
  auto recv_stanza_finish = [] (MuvexXmppConnection *c, GAsyncResult *r, GError **e) -> gboolean {
    MuvexStanza *s = muvex_xmpp_connection_recv_stanza_finish (c, r, e);
    if (s != nullptr)
      g_object_unref (s);
    return s != nullptr;
  };
  auto ping = [] (MuvexXmppConnection *c, Pending *p) {
    muvex_xmpp_connection_send_whitespace_ping_async (c, nullptr, on_done, p);
  };
  auto ping_finish = [] (MuvexXmppConnection *c, GAsyncResult *r, GError **e) {
    return muvex_xmpp_connection_send_whitespace_ping_finish (c, r, e);
  };
  // Inside this test the name hides the close function from unistd.h.
  auto close = [] (MuvexXmppConnection *c, Pending *p) {
    muvex_xmpp_connection_send_close_async (c, nullptr, on_done, p);
  };
  auto close_finish = [] (MuvexXmppConnection *c, GAsyncResult *r, GError **e) {
    return muvex_xmpp_connection_send_close_finish (c, r, e);
  };
  GQuark conn = MUVEX_XMPP_CONNECTION_ERROR;

  // The messages are compared letter for letter, so a change of wording in the library has to be
  // repeated in these tables.
  const CheckCase before_open[] = {
    { "send before open", send_stanza, send_stanza_finish, conn, MUVEX_XMPP_CONNECTION_ERROR_NOT_OPENED,
        "Connections hasn't been opened for sending" },
    { "recv before open", recv_stanza, recv_stanza_finish, conn, MUVEX_XMPP_CONNECTION_ERROR_NOT_OPENED,
        "Connection hasn't been opened for reading stanzas" },
    { "ping before open", ping, ping_finish, conn, MUVEX_XMPP_CONNECTION_ERROR_NOT_OPENED,
        "Connections hasn't been opened for sending" },
    { "close before open", close, close_finish, conn, MUVEX_XMPP_CONNECTION_ERROR_NOT_OPENED,
        "Connections hasn't been opened for sending" },
  };

  // Runs a row on connection a. An ASSERT that fails in this lambda leaves only the lambda, so the
  // remaining rows are still tried.
  auto run_case = [this] (const CheckCase &c) {
    Pending p;
    c.start (a, &p);
    // No main loop has run since start, so done can only be true if the callback was called from
    // inside the call itself.
    EXPECT_FALSE (p.done) << c.name << ": must complete from an idle";
    ASSERT_TRUE (p.wait ()) << c.name;
    GError *error = nullptr;
    EXPECT_FALSE (c.finish (a, p.res, &error)) << c.name;
    EXPECT_TRUE (g_error_matches (error, c.domain, c.code)) << c.name;
    // The EXPECT above does not stop the case, so error may still be null here.
    if (error != nullptr)
      {
        EXPECT_STREQ (c.message, error->message) << c.name;
      }
    g_clear_error (&error);
  };

  for (const auto &c : before_open)
    run_case (c);

  // This also shows that the refused calls left nothing behind: both ends can still be opened
  // normally.
  open_both ();

  // The null arguments don't matter, because the calls are turned down on account of the
  // connection's state.
  const CheckCase after_open[] = {
    { "second send_open",
        [] (MuvexXmppConnection *c, Pending *p) {
          muvex_xmpp_connection_send_open_async (
              c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, on_done, p);
        },
        [] (MuvexXmppConnection *c, GAsyncResult *r, GError **e) {
          return muvex_xmpp_connection_send_open_finish (c, r, e);
        },
        conn, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_OPEN, "Connection is already open" },
    { "second recv_open",
        [] (MuvexXmppConnection *c, Pending *p) {
          muvex_xmpp_connection_recv_open_async (c, nullptr, on_done, p);
        },
        [] (MuvexXmppConnection *c, GAsyncResult *r, GError **e) {
          return muvex_xmpp_connection_recv_open_finish (
              c, r, nullptr, nullptr, nullptr, nullptr, nullptr, e);
        },
        conn, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_OPEN, "Connection has already received open" },
  };
  for (const auto &c : after_open)
    run_case (c);

  /* a second send while one is pending fails; the first goes through */
  Pending first, second;
  muvex_xmpp_connection_send_stanza_async (a, msg, nullptr, on_done, &first);
  // Started in the same turn, before the main loop can finish the first. Its refusal must not
  // disturb the send already under way, which is why both results are checked.
  muvex_xmpp_connection_send_stanza_async (a, msg, nullptr, on_done, &second);
  ASSERT_TRUE (first.wait ());
  ASSERT_TRUE (second.wait ());
  GError *error = nullptr;
  EXPECT_TRUE (muvex_xmpp_connection_send_stanza_finish (a, first.res, &error));
  // The previous finish succeeded and left error null, so the variable can be used again without
  // clearing it.
  EXPECT_FALSE (muvex_xmpp_connection_send_stanza_finish (a, second.res, &error));
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_PENDING));
  EXPECT_STREQ ("Another send operation is pending", error->message);
  g_clear_error (&error);

  /* likewise for receives */
  Pending r1, r2;
  // One message is waiting for b, from the send that went through above. r1 has to get it even
  // though r2 is refused in the meantime.
  muvex_xmpp_connection_recv_stanza_async (b, nullptr, on_done, &r1);
  muvex_xmpp_connection_recv_stanza_async (b, nullptr, on_done, &r2);
  ASSERT_TRUE (r2.wait ());
  EXPECT_EQ (nullptr, muvex_xmpp_connection_recv_stanza_finish (b, r2.res, &error));
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_PENDING));
  EXPECT_STREQ ("Another receive operation is pending", error->message);
  g_clear_error (&error);
  ASSERT_TRUE (r1.wait ());
  MuvexStanza *got = muvex_xmpp_connection_recv_stanza_finish (b, r1.res, nullptr);
  ASSERT_NE (nullptr, got);
  g_object_unref (got);

  Pending closed;
  // Closes only the sending side of a, so the rows of the next table are all about sending.
  close (a, &closed);
  ASSERT_TRUE (closed.wait ());
  EXPECT_TRUE (close_finish (a, closed.res, nullptr));

  // The stream was opened earlier, yet a new open now reports ALREADY_CLOSED and not ALREADY_OPEN:
  // the closed state takes precedence.
  const CheckCase after_close[] = {
    { "send after close", send_stanza, send_stanza_finish, conn, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED,
        "Connections has been closed for sending" },
    { "close twice", close, close_finish, conn, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED,
        "Connections has been closed sending" },
    { "ping after close", ping, ping_finish, conn, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED,
        "Connections has been closed for sending" },
    { "open after close",
        [] (MuvexXmppConnection *c, Pending *p) {
          muvex_xmpp_connection_send_open_async (
              c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, on_done, p);
        },
        [] (MuvexXmppConnection *c, GAsyncResult *r, GError **e) {
          return muvex_xmpp_connection_send_open_finish (c, r, e);
        },
        conn, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED, "Connection is closed for sending" },
  };
  for (const auto &c : after_close)
    run_case (c);

  g_object_unref (msg);
}

TEST_F (ConnectionPair, HeaderAndStanzaInOneRead)
{
  // One write carries both the header and a complete stanza, so the read that serves the open can
  // also bring in the message.
  raw_write (stream_a, "<?xml version='1.0'?><stream:stream "
                       "xmlns='jabber:client' xmlns:stream='" STREAM_NS "' id='x'>"
                       "<message><body>early</body></message>");
  recv_open (b);

  /* nothing more is written: the stanza must come from the reader queue */
  Pending p;
  muvex_xmpp_connection_recv_stanza_async (b, nullptr, on_done, &p);
  // Even a stanza that is already at hand must be delivered from the main loop and not from inside
  // the call.
  EXPECT_FALSE (p.done);
  ASSERT_TRUE (p.wait (2000));
  MuvexStanza *s = muvex_xmpp_connection_recv_stanza_finish (b, p.res, nullptr);
  ASSERT_NE (nullptr, s);
  EXPECT_STREQ ("early", muvex_node_get_content_from_child (muvex_stanza_get_top_node (s), "body"));
  g_object_unref (s);
}

TEST_F (ConnectionPair, StanzasArrivingWithStreamEnd)
{
  // Two stanzas and the end of the stream arrive together. The end may already be known when the
  // first receive starts, but it must not overtake the stanzas.
  raw_write (stream_a, "<stream:stream xmlns='jabber:client' "
                       "xmlns:stream='" STREAM_NS "'><presence/><presence type='probe'/>"
                       "</stream:stream>");
  recv_open (b);

  GError *error = nullptr;
  MuvexStanza *s1 = recv (b, &error);
  // On failure recv has set error, unless it timed out; on success the message is not evaluated.
  ASSERT_NE (nullptr, s1) << error->message;
  MuvexStanza *s2 = recv (b, &error);
  ASSERT_NE (nullptr, s2) << error->message;
  g_object_unref (s1);
  g_object_unref (s2);

  // With the queue empty, the end was seen before this receive began. The code is therefore
  // ALREADY_CLOSED and not STREAM_CLOSED, which goes to a receive that was waiting when the end
  // came.
  EXPECT_EQ (nullptr, recv (b, &error));
  EXPECT_TRUE (
      g_error_matches (error, MUVEX_XMPP_CONNECTION_ERROR, MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED));
  g_clear_error (&error);
}

TEST_F (ConnectionPair, EndOfFileIsDisconnection)
{
  open_both ();
  Pending p;
  muvex_xmpp_connection_recv_stanza_async (b, nullptr, on_done, &p);
  // Closes the socket without sending a closing stream tag. The reader must be able to tell this
  // from an orderly end, so it gets DISCONNECTED and not STREAM_CLOSED.
  g_io_stream_close (stream_a, nullptr, nullptr);
  ASSERT_TRUE (p.wait ());
  GError *error = nullptr;
  EXPECT_EQ (nullptr, muvex_xmpp_connection_recv_stanza_finish (b, p.res, &error));
  EXPECT_TRUE (
      g_error_matches (error, MUVEX_XMPP_CONNECTION_ERROR, MUVEX_XMPP_CONNECTION_ERROR_DISCONNECTED));
  EXPECT_STREQ ("Connection got disconnected", error->message);
  g_clear_error (&error);
}

TEST_F (ConnectionPair, ReaderErrorsReachTheCaller)
{
  // XMPP does not allow a document type declaration, so the reader has to stop before it reaches
  // the stream header.
  raw_write (stream_a, "<?xml version='1.0'?><!DOCTYPE x [<!ENTITY a 'b'>]>"
                       "<stream:stream xmlns:stream='" STREAM_NS "'>");
  Pending p;
  muvex_xmpp_connection_recv_open_async (b, nullptr, on_done, &p);
  ASSERT_TRUE (p.wait ());
  GError *error = nullptr;
  EXPECT_FALSE (
      muvex_xmpp_connection_recv_open_finish (b, p.res, nullptr, nullptr, nullptr, nullptr, nullptr, &error));
  // The error keeps the reader's own domain. Callers that look only for connection errors would
  // not recognise it.
  EXPECT_TRUE (g_error_matches (error, MUVEX_XMPP_READER_ERROR, MUVEX_XMPP_READER_ERROR_PARSE_ERROR));
  g_clear_error (&error);
}

TEST_F (ConnectionPair, MalformedStanza)
{
  // The stream is opened properly first, so the parse error meets a stanza receive and not the
  // open.
  open_both ();
  raw_write (stream_a, "<message><body></message>");
  GError *error = nullptr;
  EXPECT_EQ (nullptr, recv (b, &error));
  EXPECT_TRUE (g_error_matches (error, MUVEX_XMPP_READER_ERROR, MUVEX_XMPP_READER_ERROR_PARSE_ERROR));
  g_clear_error (&error);
}

TEST_F (ConnectionPair, ResetAllowsReopening)
{
  open_both ();
  // Without the reset, a second open is refused with ALREADY_OPEN in either direction. Both ends
  // are reset because open_both sends and receives on each of them.
  muvex_xmpp_connection_reset (a);
  muvex_xmpp_connection_reset (b);
  open_both ();

  MuvexStanza *msg
      = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, 0);
  send (a, msg);
  MuvexStanza *got = recv (b);
  ASSERT_NE (nullptr, got);
  g_object_unref (got);
  g_object_unref (msg);
}

// Neither end has been opened, so this also shows that a forced close, unlike an ordinary one,
// needs no open stream.
TEST_F (ConnectionPair, ForceClose)
{
  Pending p1, p2;
  muvex_xmpp_connection_force_close_async (a, nullptr, on_done, &p1);
  // Started while the first close is under way: it is refused as pending and does not wait for the
  // first to finish.
  muvex_xmpp_connection_force_close_async (a, nullptr, on_done, &p2);
  ASSERT_TRUE (p1.wait ());
  ASSERT_TRUE (p2.wait ());
  GError *error = nullptr;
  EXPECT_TRUE (muvex_xmpp_connection_force_close_finish (a, p1.res, &error));
  EXPECT_FALSE (muvex_xmpp_connection_force_close_finish (a, p2.res, &error));
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_PENDING));
  EXPECT_STREQ ("Another close operation is pending", error->message);
  g_clear_error (&error);
  // The close has to reach the underlying stream and not just mark the connection as closed.
  EXPECT_TRUE (g_io_stream_is_closed (stream_a));
}

// What the first callback needs to start the second operation. The test owns the stanza and keeps
// the struct on its stack until second has completed.
struct Chain {
  MuvexStanza *stanza;
  Pending second;
  bool first_ok = false;
};

TEST_F (ConnectionPair, NextSendStartsFromTheCallback)
{
  Chain chain;
  chain.stanza
      = muvex_stanza_build (MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, 0);
  muvex_xmpp_connection_send_open_async (
      a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      [] (GObject *source, GAsyncResult *res, gpointer data) {
        Chain *c = static_cast<Chain *> (data);
        MuvexXmppConnection *conn = MUVEX_XMPP_CONNECTION (source);
        c->first_ok = muvex_xmpp_connection_send_open_finish (conn, res, nullptr);
        // Sends from inside the callback of the open. The connection must have cleared its pending
        // mark before calling back, or this send would fail with G_IO_ERROR_PENDING.
        muvex_xmpp_connection_send_stanza_async (conn, c->stanza, nullptr, on_done, &c->second);
      },
      &chain);
  // Waiting for the second operation is enough, since it is only started once the first has called
  // back.
  ASSERT_TRUE (chain.second.wait ());
  EXPECT_TRUE (chain.first_ok);
  GError *error = nullptr;
  EXPECT_TRUE (muvex_xmpp_connection_send_stanza_finish (a, chain.second.res, &error));
  g_clear_error (&error);
  g_object_unref (chain.stanza);
}

TEST_F (ConnectionPair, IdsDiffer)
{
  gchar *id1 = muvex_xmpp_connection_new_id (a);
  // Asked for straight after the first, on the same connection, so ids can't depend only on the
  // time in seconds or on the connection.
  gchar *id2 = muvex_xmpp_connection_new_id (a);
  EXPECT_STRNE (id1, id2);
  g_free (id1);
  g_free (id2);
}

TEST_F (ConnectionPair, FinishWithForeignResult)
{
  Pending p;
  // The connection isn't open, so the ping itself fails, but its result is still a genuine one of
  // that operation. Only the finish function below is the wrong one.
  muvex_xmpp_connection_send_whitespace_ping_async (a, nullptr, on_done, &p);
  ASSERT_TRUE (p.wait ());
  // Created after the ping has completed, so the lines it holds come from the mismatched finish
  // call.
  MuvexLog log;
  EXPECT_FALSE (muvex_xmpp_connection_send_stanza_finish (a, p.res, nullptr));
  EXPECT_FALSE (log.lines.empty ());
}

/* ---- over a loopback stream: the connection talks to itself ---- */

TEST (ConnectionLoopback, TalksToItselfThroughPartialReads)
{
  // What is written to this stream can be read back from it, so a single connection plays both
  // ends. Each send must come before its receive.
  GIOStream *stream = muvex_loopback_stream_new ();
  MuvexXmppConnection *c = muvex_xmpp_connection_new (stream);

  Pending sent, received;
  muvex_xmpp_connection_send_open_async (
      c, "self", nullptr, "1.0", nullptr, nullptr, nullptr, on_done, &sent);
  ASSERT_TRUE (sent.wait ());
  ASSERT_TRUE (muvex_xmpp_connection_send_open_finish (c, sent.res, nullptr));
  muvex_xmpp_connection_recv_open_async (c, nullptr, on_done, &received);
  ASSERT_TRUE (received.wait ());
  gchar *to = nullptr;
  ASSERT_TRUE (muvex_xmpp_connection_recv_open_finish (
      c, received.res, &to, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_STREQ ("self", to);
  g_free (to);

  /* a stanza larger than one read buffer, then a tiny one */
  std::string big (5000, 'x');
  MuvexStanza *large = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr,
      nullptr, '(', "body", '$', big.c_str (), ')', 0);
  MuvexStanza *small
      = muvex_stanza_build (MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, 0);

  // Both stanzas are sent before either is read, so they lie one behind the other in the stream.
  // The reader must split them correctly and keep their order.
  for (MuvexStanza *s : { large, small })
    {
      Pending p;
      muvex_xmpp_connection_send_stanza_async (c, s, nullptr, on_done, &p);
      ASSERT_TRUE (p.wait ());
      ASSERT_TRUE (muvex_xmpp_connection_send_stanza_finish (c, p.res, nullptr));
    }

  for (MuvexStanza *s : { large, small })
    {
      Pending p;
      muvex_xmpp_connection_recv_stanza_async (c, nullptr, on_done, &p);
      ASSERT_TRUE (p.wait ());
      MuvexStanza *got = muvex_xmpp_connection_recv_stanza_finish (c, p.res, nullptr);
      // Checked before the comparison, which needs a stanza to look into.
      ASSERT_NE (nullptr, got);
      EXPECT_TRUE (muvex_node_equal (muvex_stanza_get_top_node (s), muvex_stanza_get_top_node (got)));
      g_object_unref (got);
    }

  g_object_unref (large);
  g_object_unref (small);
  test_support::drain ();
  g_object_unref (c);
  g_object_unref (stream);
}

TEST (ConnectionLoopback, OneByteReads)
{
  /* Writes of two bytes come back from the loopback one byte per read. */
  GIOStream *stream = muvex_loopback_stream_new ();
  GOutputStream *out = g_io_stream_get_output_stream (stream);
  std::string bytes = "<stream:stream xmlns='jabber:client' "
                      "xmlns:stream='" STREAM_NS "' from='peer'>"
                      "<message type='chat'><body>tiny pieces</body></message>"
                      "<iq type='get' id='q1'><query xmlns='jabber:iq:version'/></iq>";
  // Steps through the text two bytes at a time; MIN keeps the last piece within the string when
  // its length is odd. It is all written before the connection exists, so each later read finds
  // data waiting.
  for (size_t i = 0; i < bytes.size (); i += 2)
    g_output_stream_write (out, bytes.data () + i, MIN (2u, bytes.size () - i), nullptr, nullptr);

  MuvexXmppConnection *c = muvex_xmpp_connection_new (stream);
  Pending opened;
  muvex_xmpp_connection_recv_open_async (c, nullptr, on_done, &opened);
  ASSERT_TRUE (opened.wait ());
  gchar *from = nullptr;
  ASSERT_TRUE (muvex_xmpp_connection_recv_open_finish (
      c, opened.res, nullptr, &from, nullptr, nullptr, nullptr, nullptr));
  EXPECT_STREQ ("peer", from);
  g_free (from);

  // The types are listed in the order in which the stanzas were written, so a swapped or merged
  // pair would fail.
  for (MuvexStanzaType type : { MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_TYPE_IQ })
    {
      Pending p;
      muvex_xmpp_connection_recv_stanza_async (c, nullptr, on_done, &p);
      ASSERT_TRUE (p.wait ());
      MuvexStanza *s = muvex_xmpp_connection_recv_stanza_finish (c, p.res, nullptr);
      ASSERT_NE (nullptr, s);
      EXPECT_TRUE (muvex_stanza_has_type (s, type));
      g_object_unref (s);
    }

  test_support::drain ();
  g_object_unref (c);
  g_object_unref (stream);
}

/* ---- short writes ---- */

struct TrickleOutput {
  GOutputStream parent;
  // The accepted bytes in order, across all writes.
  GByteArray *data;
  // Counts the calls to trickle_write, so the test can tell that the output really was split.
  guint writes;
};
struct TrickleOutputClass {
  GOutputStreamClass parent_class;
};

// Declared ahead of G_DEFINE_TYPE, which defines this function without static.
GType trickle_output_get_type (void);
G_DEFINE_TYPE (TrickleOutput, trickle_output, G_TYPE_OUTPUT_STREAM)

static void
trickle_output_init (TrickleOutput *self)
{
  self->data = g_byte_array_new ();
}

static void
trickle_output_finalize (GObject *object)
{
  // Frees the object's own data before passing on to the parent class, since the instance must not
  // be used after that.
  g_byte_array_unref (reinterpret_cast<TrickleOutput *> (object)->data);
  G_OBJECT_CLASS (trickle_output_parent_class)->finalize (object);
}

// Takes up to three bytes and returns how many, which GOutputStream allows; the caller has to
// offer the rest again. Ten bytes go in as 3, 3, 3 and 1, in four calls. It never reports an error
// and ignores cancellation.
static gssize
trickle_write (GOutputStream *stream, const void *buffer, gsize count, GCancellable *, GError **)
{
  TrickleOutput *self = reinterpret_cast<TrickleOutput *> (stream);
  gsize n = MIN (count, 3u);
  g_byte_array_append (self->data, static_cast<const guint8 *> (buffer), n);
  self->writes++;
  return n;
}

static void
trickle_output_class_init (TrickleOutputClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = trickle_output_finalize;
  // Only the blocking write is provided. By GLib's default, asynchronous writes on a stream like
  // this one end up here as well.
  G_OUTPUT_STREAM_CLASS (klass)->write_fn = trickle_write;
}

TEST (ConnectionShortWrites, ContinuedUntilComplete)
{
  // Stays empty: this test only sends, but the combined stream is built from an input and an
  // output.
  GInputStream *in = g_memory_input_stream_new ();
  TrickleOutput *out = static_cast<TrickleOutput *> (g_object_new (trickle_output_get_type (), NULL));
  // The combined stream holds its own references, so the test keeps in and out, can look into
  // out->data, and releases both at the end.
  GIOStream *stream = g_simple_io_stream_new (in, G_OUTPUT_STREAM (out));
  MuvexXmppConnection *c = muvex_xmpp_connection_new (stream);

  int callbacks = 0;
  Pending p;
  // The callback has a single user data pointer, so the counter and the Pending travel together.
  // The pair lives on the stack beyond the drain below, in case a second callback should come.
  std::pair<Pending *, int *> counted (&p, &callbacks);
  muvex_xmpp_connection_send_open_async (
      c, "x", nullptr, nullptr, nullptr, nullptr, nullptr,
      [] (GObject *s, GAsyncResult *r, gpointer data) {
        auto *pair = static_cast<std::pair<Pending *, int *> *> (data);
        ++*pair->second;
        on_done (s, r, pair->first);
      },
      &counted);
  ASSERT_TRUE (p.wait ());
  ASSERT_TRUE (muvex_xmpp_connection_send_open_finish (c, p.res, nullptr));
  // Gives a surplus callback the chance to arrive before the count is checked. The caller must
  // hear once about the whole header, not once for each partial write.
  test_support::drain ();
  EXPECT_EQ (1, callbacks);

  // The arguments passed as null leave no attribute behind, so "to" is the only one after the
  // namespaces.
  std::string expected = "<?xml version='1.0' encoding='UTF-8'?>\n"
                         "<stream:stream xmlns='jabber:client' xmlns:stream='" STREAM_NS "' "
                         "to=\"x\">\n";
  EXPECT_EQ (expected, std::string (reinterpret_cast<char *> (out->data->data), out->data->len));
  // The header has 132 bytes, so at three bytes a time it takes at least 44 writes. The bound of
  // 10 leaves room for changes to its text.
  EXPECT_GT (out->writes, 10u);

  Pending ping;
  muvex_xmpp_connection_send_whitespace_ping_async (c, nullptr, on_done, &ping);
  ASSERT_TRUE (ping.wait ());
  ASSERT_TRUE (muvex_xmpp_connection_send_whitespace_ping_finish (c, ping.res, nullptr));
  // The ping adds exactly one space, directly after the header, and no other bytes.
  EXPECT_EQ (expected + " ", std::string (reinterpret_cast<char *> (out->data->data), out->data->len));

  test_support::drain ();
  g_object_unref (c);
  g_object_unref (stream);
  g_object_unref (out);
  g_object_unref (in);
}

} // namespace
