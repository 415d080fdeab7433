// The in-process loopback stream.
#include "test-common.h"

#include <cstring>

namespace {

class LoopbackTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    stream = muvex_loopback_stream_new ();
    in = g_io_stream_get_input_stream (stream);
    out = g_io_stream_get_output_stream (stream);
  }
  void
  TearDown () override
  {
    test_support::drain ();
    g_object_unref (stream);
  }

  void
  write (const char *text)
  {
    gsize written = 0;
    ASSERT_TRUE (g_output_stream_write_all (out, text, strlen (text), &written, nullptr, nullptr));
    ASSERT_EQ (strlen (text), written);
  }

  std::string
  read (gsize size)
  {
    std::vector<char> buf (size);
    gssize n = g_input_stream_read (in, buf.data (), size, nullptr, nullptr);
    EXPECT_GE (n, 0);
    return std::string (buf.data (), n > 0 ? n : 0);
  }

  GIOStream *stream;
  GInputStream *in;
  GOutputStream *out;
};

TEST_F (LoopbackTest, HalvesFreshChunks)
{
  write ("abcdefgh");
  EXPECT_EQ ("abcd", read (100));
  EXPECT_EQ ("efgh", read (100));

  write ("ab");
  EXPECT_EQ ("a", read (100));
  EXPECT_EQ ("b", read (100));

  write ("x");
  EXPECT_EQ ("x", read (100));
}

TEST_F (LoopbackTest, ContinuesIntoNextChunk)
{
  write ("abcd");
  write ("ef");
  EXPECT_EQ ("ab", read (3));
  EXPECT_EQ ("cde", read (3));
  EXPECT_EQ ("f", read (3));
}

TEST_F (LoopbackTest, Properties)
{
  GInputStream *pin = nullptr;
  GOutputStream *pout = nullptr;
  g_object_get (stream, "input-stream", &pin, "output-stream", &pout, NULL);
  EXPECT_EQ (in, pin);
  EXPECT_EQ (out, pout);
  g_object_unref (pin);
  g_object_unref (pout);
}

struct ReadResult {
  bool done = false;
  gssize n = -2;
  GError *error = nullptr;
  char buf[64] = {};
};

void
read_done (GObject *source, GAsyncResult *res, gpointer data)
{
  ReadResult *r = static_cast<ReadResult *> (data);
  r->n = g_input_stream_read_finish (G_INPUT_STREAM (source), res, &r->error);
  r->done = true;
}

TEST_F (LoopbackTest, AsyncReadWaitsForWriteAndCompletesInIdle)
{
  ReadResult r;
  g_input_stream_read_async (in, r.buf, sizeof (r.buf), G_PRIORITY_DEFAULT, nullptr, read_done, &r);
  test_support::drain ();
  EXPECT_FALSE (r.done);

  write ("hello!");
  EXPECT_FALSE (r.done);
  ASSERT_TRUE (poll_until ([&] { return r.done; }));
  EXPECT_EQ (3, r.n);
  EXPECT_EQ ("hel", std::string (r.buf, 3));
}

TEST_F (LoopbackTest, AsyncWrite)
{
  bool done = false;
  gssize n = -1;
  std::pair<bool *, gssize *> result (&done, &n);
  g_output_stream_write_async (
      out, "12345678", 8, G_PRIORITY_DEFAULT, nullptr,
      [] (GObject *s, GAsyncResult *res, gpointer data) {
        auto *p = static_cast<std::pair<bool *, gssize *> *> (data);
        *p->second = g_output_stream_write_finish (G_OUTPUT_STREAM (s), res, nullptr);
        *p->first = true;
      },
      &result);
  EXPECT_FALSE (done);
  ASSERT_TRUE (poll_until ([&] { return done; }));
  EXPECT_EQ (8, n);
  EXPECT_EQ ("1234", read (100));
}

TEST_F (LoopbackTest, CancelPendingRead)
{
  GCancellable *cancellable = g_cancellable_new ();
  ReadResult r;
  g_input_stream_read_async (in, r.buf, sizeof (r.buf), G_PRIORITY_DEFAULT, cancellable, read_done, &r);
  g_cancellable_cancel (cancellable);
  ASSERT_TRUE (poll_until ([&] { return r.done; }));
  EXPECT_EQ (-1, r.n);
  EXPECT_TRUE (g_error_matches (r.error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
  EXPECT_STREQ ("Reading cancelled", r.error->message);
  g_clear_error (&r.error);
  g_object_unref (cancellable);

  ReadResult again;
  g_input_stream_read_async (
      in, again.buf, sizeof (again.buf), G_PRIORITY_DEFAULT, nullptr, read_done, &again);
  write ("zz");
  ASSERT_TRUE (poll_until ([&] { return again.done; }));
  EXPECT_EQ (1, again.n);
}

TEST (Loopback, EndOfStreamAfterOutputDisposed)
{
  GIOStream *stream = muvex_loopback_stream_new ();
  GInputStream *in = G_INPUT_STREAM (g_object_ref (g_io_stream_get_input_stream (stream)));
  GOutputStream *out = g_io_stream_get_output_stream (stream);
  g_output_stream_write (out, "ab", 2, nullptr, nullptr);

  g_object_run_dispose (G_OBJECT (out));

  char buf[16];
  EXPECT_EQ (1, g_input_stream_read (in, buf, sizeof buf, nullptr, nullptr));
  EXPECT_EQ (1, g_input_stream_read (in, buf, sizeof buf, nullptr, nullptr));
  EXPECT_EQ (0, g_input_stream_read (in, buf, sizeof buf, nullptr, nullptr));
  EXPECT_EQ (0, g_input_stream_read (in, buf, sizeof buf, nullptr, nullptr));

  g_object_unref (stream);
  g_object_unref (in);
}

TEST (Loopback, SyncReadWaitsForWriterThread)
{
  GIOStream *stream = muvex_loopback_stream_new ();
  GOutputStream *out = g_io_stream_get_output_stream (stream);
  GThread *writer = g_thread_new (
      "writer",
      [] (gpointer data) -> gpointer {
        g_usleep (20000);
        g_output_stream_write (G_OUTPUT_STREAM (data), "wxyz", 4, nullptr, nullptr);
        return nullptr;
      },
      out);

  char buf[16];
  gssize n = g_input_stream_read (g_io_stream_get_input_stream (stream), buf, sizeof buf, nullptr, nullptr);
  g_thread_join (writer);
  EXPECT_EQ (2, n);
  EXPECT_EQ ("wx", std::string (buf, 2));
  g_object_unref (stream);
}

} // namespace
