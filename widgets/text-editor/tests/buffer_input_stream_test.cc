// Reading a text buffer as bytes with chosen line terminators.
#include "test-support.h"

namespace {

using namespace xebrant_testing;

// Gives each test an empty GtkTextBuffer and a helper that drains a LovaneBufferInputStream over
// it into a string. Tests set the text first, then either compare the helper's whole output or
// create a stream themselves to look at single reads, positions and errors.
class BufferInputStreamTest : public Test {
protected:
  GtkTextBuffer *buffer = nullptr;

  void
  SetUp () override
  {
    Test::SetUp ();
    buffer = gtk_text_buffer_new (NULL);
  }
  void
  TearDown () override
  {
    g_clear_object (&buffer);
    Test::TearDown ();
  }

  // Reads the whole stream with reads of the given size.
  std::string
  read_all (
      GtkSourceNewlineType type, bool trailing, gsize count = 4096, std::vector<gssize> *sizes = nullptr)
  {
    // A new stream for every call starts at the beginning, so one test can read the same buffer
    // repeatedly.
    LovaneBufferInputStream *stream = _lovane_buffer_input_stream_new (buffer, type, trailing);
    std::string out;
    std::vector<char> chunk (count);
    for (;;)
      {
        GError *error = NULL;
        gssize n = g_input_stream_read (G_INPUT_STREAM (stream), chunk.data (), count, NULL, &error);
        // A failed expectation does not stop the function, so the check for n <= 0 below is still
        // needed to leave the loop on an error as well as at the end of the stream.
        EXPECT_GE (n, 0) << (error ? error->message : "");
        g_clear_error (&error);
        if (n <= 0)
          break;
        // Records the size of each successful read, leaving out the final 0.
        if (sizes)
          sizes->push_back (n);
        out.append (chunk.data (), n);
      }
    EXPECT_TRUE (g_input_stream_close (G_INPUT_STREAM (stream), NULL, NULL));
    g_object_unref (stream);
    return out;
  }
};

// Whatever terminators the buffer holds, mixed ones included, the output uses the requested kind.
// A trailing terminator is added even if the text already ends with one, so "a\n\nb\n" ends in two
// CR LF pairs, but an empty buffer yields nothing at all. The split literals keep the "b" from
// being read as another hex digit of the escape before it.
TEST_F (BufferInputStreamTest, LineTerminatorsAreRewritten)
{
  struct Case {
    const char *text;
    GtkSourceNewlineType type;
    bool trailing;
    const char *expected;
  } cases[] = {
    { "a\nb", GTK_SOURCE_NEWLINE_TYPE_CR_LF, true, "a\r\nb\r\n" },
    { "a\nb", GTK_SOURCE_NEWLINE_TYPE_CR_LF, false, "a\r\nb" },
    { "a\r\nb", GTK_SOURCE_NEWLINE_TYPE_LF, true, "a\nb\n" },
    { "a\rb\r\nc\nd", GTK_SOURCE_NEWLINE_TYPE_CR, false, "a\rb\rc\rd" },
    { "a\n\nb\n", GTK_SOURCE_NEWLINE_TYPE_CR_LF, true, "a\r\n\r\nb\r\n\r\n" },
    { "", GTK_SOURCE_NEWLINE_TYPE_LF, true, "" },
    { "\xc3\xa4"
      "b\n",
        GTK_SOURCE_NEWLINE_TYPE_LF, true,
        "\xc3\xa4"
        "b\n\n" },
  };
  for (const Case &c : cases)
    {
      gtk_text_buffer_set_text (buffer, c.text, -1);
      EXPECT_EQ (read_all (c.type, c.trailing), c.expected) << c.text;
    }
}

// The text is three characters: one of two bytes, "b" and the newline. Total size and position
// count these, while the read returns bytes: 2 + 1 + 1 for the text and 1 for the added terminator
// make 5. That terminator is not part of the position, which ends at 3.
TEST_F (BufferInputStreamTest, SizesAreCountedInCharacters)
{
  gtk_text_buffer_set_text (buffer,
      "\xc3\xa4"
      "b\n",
      -1);
  LovaneBufferInputStream *stream
      = _lovane_buffer_input_stream_new (buffer, GTK_SOURCE_NEWLINE_TYPE_LF, TRUE);
  EXPECT_EQ (_lovane_buffer_input_stream_get_total_size (stream), 3);
  EXPECT_EQ (_lovane_buffer_input_stream_tell (stream), 0);
  char out[64];
  EXPECT_EQ (g_input_stream_read (G_INPUT_STREAM (stream), out, sizeof out, NULL, NULL), 5);
  EXPECT_EQ (_lovane_buffer_input_stream_tell (stream), 3);
  g_object_unref (stream);
}

// The line is ten characters of two bytes each. A read of 7 bytes has room for three whole ones,
// so the first returns 6 and does not cut the fourth in half.
TEST_F (BufferInputStreamTest, LongLinesAreSplitOnCharacterBoundaries)
{
  std::string line;
  for (int i = 0; i < 10; i++)
    line += "\xc3\xa9";
  gtk_text_buffer_set_text (buffer, (line + "\nz").c_str (), -1);
  std::vector<gssize> sizes;
  std::string out = read_all (GTK_SOURCE_NEWLINE_TYPE_LF, false, 7, &sizes);
  EXPECT_EQ (out, line + "\nz");
  ASSERT_FALSE (sizes.empty ());
  EXPECT_EQ (sizes[0], 6);
  // Later chunks may vary in size but must never exceed the space offered.
  for (gssize n : sizes)
    EXPECT_LE (n, 7);
}

// A 5-byte destination is rejected with an error even though the text has just three characters.
TEST_F (BufferInputStreamTest, TooSmallReadIsRefused)
{
  gtk_text_buffer_set_text (buffer, "abc", -1);
  LovaneBufferInputStream *stream
      = _lovane_buffer_input_stream_new (buffer, GTK_SOURCE_NEWLINE_TYPE_LF, TRUE);
  char out[5];
  GError *error = NULL;
  EXPECT_EQ (g_input_stream_read (G_INPUT_STREAM (stream), out, 5, NULL, &error), -1);
  // Stops the test here if no error was set, since the message is dereferenced below.
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_NO_SPACE));
  EXPECT_STREQ (error->message, "Not enougth space in destination");
  g_error_free (error);
  g_object_unref (stream);
}

// The destination is large enough, so cancellation is the one reason for this read to fail.
TEST_F (BufferInputStreamTest, CancelledReadFails)
{
  gtk_text_buffer_set_text (buffer, "abc", -1);
  LovaneBufferInputStream *stream
      = _lovane_buffer_input_stream_new (buffer, GTK_SOURCE_NEWLINE_TYPE_LF, TRUE);
  GCancellable *cancellable = g_cancellable_new ();
  g_cancellable_cancel (cancellable);
  char out[64];
  GError *error = NULL;
  EXPECT_EQ (g_input_stream_read (G_INPUT_STREAM (stream), out, sizeof out, cancellable, &error), -1);
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
  g_clear_error (&error);
  g_object_unref (cancellable);
  g_object_unref (stream);
}

// The failed precondition has to show in two ways: a null result and its expression in the log.
TEST_F (BufferInputStreamTest, ANonBufferIsRefused)
{
  EXPECT_EQ (_lovane_buffer_input_stream_new (NULL, GTK_SOURCE_NEWLINE_TYPE_LF, TRUE), nullptr);
  EXPECT_TRUE (logged ("GTK_IS_TEXT_BUFFER (buffer)"));
}

} // namespace
