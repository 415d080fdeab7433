// Loading files into a buffer: detection, conversion, sizes and errors.
#include "test-support.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace {

using namespace xebrant_testing;

// Holds the outcome of one load. Its address is the user data of both callbacks, so it has to
// outlive the operation. It owns the error, and a copy would free that error a second time.
struct Load {
  bool done = false;
  bool ok = false;
  GError *error = nullptr;
  std::vector<std::pair<gint64, gint64>> progress;
  ~Load ()
  {
    g_clear_error (&error);
  }
};

void
progress_cb (goffset current, goffset total, gpointer data)
{
  static_cast<Load *> (data)->progress.emplace_back (current, total);
}

// done is set last because it is what the waiting loop looks at; by then ok and error are in
// place. A failed load may leave error null, as when the buffer is gone.
void
loaded_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  Load *load = static_cast<Load *> (data);
  load->ok = lovane_file_loader_load_finish (LOVANE_FILE_LOADER (source), result, &load->error);
  load->done = true;
}

// Each test gets a new buffer, and the loads go through the file object that belongs to it.
class FileLoaderTest : public Test {
protected:
  LovaneBuffer *buffer = nullptr;

  void
  SetUp () override
  {
    Test::SetUp ();
    buffer = lovane_buffer_new ();
  }
  void
  TearDown () override
  {
    g_clear_object (&buffer);
    Test::TearDown ();
  }

  // Moves the buffer's own file to p, so a later call redirects that same file. The location is
  // set before the loader is made, because making one for a file without a location logs a
  // warning. The caller releases the loader.
  LovaneFileLoader *
  loader_for (const std::string &p)
  {
    LovaneFile *file = lovane_buffer_get_file (buffer);
    GFile *location = location_of (p);
    lovane_file_set_location (file, location);
    g_object_unref (location);
    return lovane_file_loader_new (buffer, file);
  }

  // Turns the asynchronous load into a blocking one by running the main loop until the callback
  // sets done. The result must be a fresh one: if done were already true, the wait would end at
  // once.
  void
  load (LovaneFileLoader *loader, Load &result)
  {
    lovane_file_loader_load_async (
        loader, G_PRIORITY_DEFAULT, NULL, progress_cb, &result, NULL, loaded_cb, &result);
    iterate_until (result.done);
  }

  // Writes bytes, loads them and returns the buffer's text.
  std::string
  load_bytes (const std::string &bytes, Load &result, const std::string &name = "in.txt")
  {
    // Replaces what an earlier call wrote under the same name. The text is returned after a failed
    // load too, which lets tests see how much arrived before the error.
    write_bytes (path (name), bytes);
    LovaneFileLoader *loader = loader_for (path (name));
    load (loader, result);
    g_object_unref (loader);
    return buffer_text (GTK_TEXT_BUFFER (buffer));
  }
};

TEST_F (FileLoaderTest, DetectsAndConvertsEncodings)
{
  // The charset serves to make and decode the bytes. The recorded encoding is not compared here;
  // what counts is that the buffer shows the right text.
  struct Case {
    const char *what;
    std::string utf8;
    const char *charset;
    std::string bom;
  };
  // Literals are broken where an escape is followed by e or f, since a hex escape takes in every
  // hex digit after it.
  std::string latin = "\xc3\x89l\xc3\xa8ve caf\xc3\xa9 d\xc3\xa9j\xc3\xa0 "
                      "\xc3\xa0 la cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                      "e, "
                      "gar\xc3\xa7on na\xc3\xaf"
                      "f et tr\xc3\xa8s "
                      "\xc3\xa2g\xc3\xa9. O\xc3\xb9 \xc3\xaates-vous? ";
  std::string russian = "\xd0\xa1\xd1\x8a\xd0\xb5\xd1\x88\xd1\x8c \xd0\xb6\xd0\xb5 "
                        "\xd0\xb5\xd1\x89\xd1\x91 \xd1\x8d\xd1\x82\xd0\xb8\xd1\x85 "
                        "\xd0\xbc\xd1\x8f\xd0\xb3\xd0\xba\xd0\xb8\xd1\x85 "
                        "\xd1\x84\xd1\x80\xd0\xb0\xd0\xbd\xd1\x86\xd1\x83\xd0\xb7\xd1\x81"
                        "\xd0\xba\xd0\xb8\xd1\x85 \xd0\xb1\xd1\x83\xd0\xbb\xd0\xbe\xd0\xba, "
                        "\xd0\xb4\xd0\xb0 \xd0\xb2\xd1\x8b\xd0\xbf\xd0\xb5\xd0\xb9 "
                        "\xd1\x87\xd0\xb0\xd1\x8e. ";
  std::string japanese = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x86\xe3\x82"
                         "\xad\xe3\x82\xb9\xe3\x83\x88\xe3\x81\xa7\xe3\x81\x99\xe3\x80\x82\xe3"
                         "\x81\x93\xe3\x82\x8c\xe3\x81\xaf\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88"
                         "\xe3\x81\xae\xe6\x96\x87\xe7\xab\xa0\xe3\x81\xa7\xe3\x81\x99\xe3\x80"
                         "\x82";
  std::string chinese = "\xe4\xb8\xad\xe6\x96\x87\xe6\x96\x87\xe6\x9c\xac\xe6\xb5\x8b\xe8\xaf"
                        "\x95\xe3\x80\x82\xe8\xbf\x99\xe6\x98\xaf\xe4\xb8\x80\xe4\xb8\xaa\xe6"
                        "\xb5\x8b\xe8\xaf\x95\xe6\x96\x87\xe4\xbb\xb6\xef\xbc\x8c\xe5\x8c\x85"
                        "\xe5\x90\xab\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87\xe5\xad"
                        "\x97\xe7\xac\xa6\xe3\x80\x82";
  // Joins n copies, giving the detector a longer sample to tell the set from.
  auto times = [] (const std::string &s, int n) {
    std::string r;
    for (int i = 0; i < n; i++)
      r += s;
    return r;
  };
  // The UTF-16 rows name a byte order, and conversion to such a set writes no mark, so the mark is
  // a field of its own and is put in front of the bytes.
  Case cases[] = {
    { "UTF-8", "UTF-8 text: na\xc3\xafve caf\xc3\xa9 \xe2\x9c\x93", "UTF-8", "" },
    { "ASCII with CR LF", "plain ascii\r\nline two\r\nthree", "ASCII", "" },
    { "Latin-1", times (latin, 4), "ISO-8859-1", "" },
    { "UTF-16 LE with BOM", times ("Hello w\xc3\xb6rld \xe2\x9c\x93 ", 5), "UTF-16LE", "\xff\xfe" },
    { "UTF-16 BE with BOM", times ("Hello w\xc3\xb6rld \xe2\x9c\x93 ", 5), "UTF-16BE", "\xfe\xff" },
    { "Windows-1251", times (russian, 3), "WINDOWS-1251", "" },
    { "KOI8-R", times (russian, 3), "KOI8-R", "" },
    { "Shift_JIS", times (japanese, 3), "SHIFT_JIS", "" },
    { "GB18030", times (chinese, 3), "GB18030", "" },
  };
  for (const Case &c : cases)
    {
      std::string bytes = c.bom + convert (c.utf8, c.charset, "UTF-8");
      // Catches a conversion that produced nothing, which would otherwise leave a file of the mark
      // alone and a meaningless comparison.
      ASSERT_GT (bytes.size (), c.bom.size ()) << c.what;
      // The test's own decoding of the file's bytes.
      std::string expected = convert (bytes.substr (c.bom.size ()), "UTF-8", c.charset);
      ASSERT_EQ (expected, c.utf8) << c.what;
      Load result;
      std::string text = load_bytes (bytes, result);
      EXPECT_TRUE (result.ok) << c.what << ": " << (result.error ? result.error->message : "");
      EXPECT_EQ (text, expected) << c.what;
    }
}

// A text that does not end with a line terminator, or is nothing but one,
// keeps it as it is and turns the implicit terminator off.
TEST_F (FileLoaderTest, TrailingNewlineFollowsTheBufferSetting)
{
  // The flag is given before the load and compared after it. One terminator at most is taken off:
  // "a\n\n" becomes "a\n" and the flag stays on, while a lone "\r\n" is kept whole and the flag
  // goes off.
  struct Case {
    const char *bytes;
    bool implicit;
    const char *text;
    bool implicit_after;
  } cases[] = {
    { "a\nb\n", true, "a\nb", true },
    { "a\nb\n", false, "a\nb\n", false },
    { "\n", true, "\n", false },
    { "\r\n", true, "\r\n", false },
    { "\n\n", true, "\n", true },
    { "a\r\nb\r\n", true, "a\r\nb", true },
    { "a\rb\r", true, "a\rb", true },
    { "a\n\n", true, "a\n", true },
    { "no newline", true, "no newline", false },
    { "a\r\nb", true, "a\r\nb", false },
    { "no newline", false, "no newline", false },
  };
  for (const Case &c : cases)
    {
      // Set anew for every row, because the load before may have switched it off: the row "\n"
      // leaves it off and the next row needs it on.
      gtk_source_buffer_set_implicit_trailing_newline (GTK_SOURCE_BUFFER (buffer), c.implicit);
      Load result;
      EXPECT_EQ (load_bytes (c.bytes, result), c.text) << c.bytes;
      EXPECT_TRUE (result.ok);
      EXPECT_EQ (
          gtk_source_buffer_get_implicit_trailing_newline (GTK_SOURCE_BUFFER (buffer)), c.implicit_after)
          << c.bytes;
    }
}

TEST_F (FileLoaderTest, AfterLoadTheBufferIsCleanWithCursorAtStart)
{
  // Gives the buffer earlier contents and a modified state, so the load has to replace the text
  // and clear the state and not merely find them empty.
  gtk_text_buffer_set_text (GTK_TEXT_BUFFER (buffer), "old text", -1);
  Load result;
  EXPECT_EQ (load_bytes ("line one\nline two\n", result), "line one\nline two");
  EXPECT_TRUE (result.ok);
  EXPECT_FALSE (gtk_text_buffer_get_modified (GTK_TEXT_BUFFER (buffer)));
  EXPECT_FALSE (gtk_source_buffer_can_undo (GTK_SOURCE_BUFFER (buffer)));
  GtkTextIter cursor;
  gtk_text_buffer_get_iter_at_mark (
      GTK_TEXT_BUFFER (buffer), &cursor, gtk_text_buffer_get_insert (GTK_TEXT_BUFFER (buffer)));
  EXPECT_TRUE (gtk_text_iter_is_start (&cursor));
  // A load records the encoding it read, and nothing of the state on disk.
  LovaneFile *file = lovane_buffer_get_file (buffer);
  // Compares pointers, which works because the encoding objects are shared constants.
  EXPECT_EQ (lovane_file_get_encoding (file), gtk_source_encoding_get_utf8 ());
  gint64 t;
  EXPECT_FALSE (_lovane_file_get_modification_time (file, &t));
}

TEST_F (FileLoaderTest, ProgressIsReportedPerChunk)
{
  std::string bytes (100000, 'x');
  // Puts a newline at offsets 79, 159 and so on up to 99999, the last byte, so the file is 1250
  // lines of 80 bytes.
  for (size_t i = 79; i < bytes.size (); i += 80)
    bytes[i] = '\n';
  write_bytes (path ("big.txt"), bytes);
  LovaneFileLoader *loader = loader_for (path ("big.txt"));
  EXPECT_EQ (lovane_file_loader_get_chunk_size (loader), 32768);
  Load result;
  load (loader, result);
  EXPECT_TRUE (result.ok);
  // Three full chunks reach 3 * 32768 = 98304, and the fourth brings the remaining 1696 bytes. The
  // whole list is compared, so a further report at the end of the file would fail the test.
  std::vector<std::pair<gint64, gint64>> expected
      = { { 32768, 100000 }, { 65536, 100000 }, { 98304, 100000 }, { 100000, 100000 } };
  EXPECT_EQ (result.progress, expected);
  g_object_unref (loader);
}

TEST_F (FileLoaderTest, HugeChunkSizeStillLoads)
{
  write_bytes (path ("small.txt"), "small\n");
  LovaneFileLoader *loader = loader_for (path ("small.txt"));
  // No memory block can have this size, so the loader cannot simply allocate a chunk as large as
  // it is told.
  lovane_file_loader_set_chunk_size (loader, G_MAXINT64);
  Load result;
  load (loader, result);
  EXPECT_TRUE (result.ok);
  EXPECT_EQ (buffer_text (GTK_TEXT_BUFFER (buffer)), "small");
  g_object_unref (loader);
}

TEST_F (FileLoaderTest, MaximumSize)
{
  // The limit is inclusive: ten bytes pass at 10 and fail at 9. A value of -1 lifts the limit,
  // while 0 is a real limit that ten bytes exceed.
  write_bytes (path ("ten.txt"), "0123456789");
  struct Case {
    gint64 max_size;
    bool ok;
  } cases[] = { { 10, true }, { 9, false }, { -1, true }, { 0, false } };
  for (const Case &c : cases)
    {
      LovaneFileLoader *loader = loader_for (path ("ten.txt"));
      lovane_file_loader_set_max_size (loader, c.max_size);
      Load result;
      load (loader, result);
      EXPECT_EQ (result.ok, c.ok) << c.max_size;
      if (!c.ok)
        {
          EXPECT_TRUE (
              g_error_matches (result.error, LOVANE_FILE_LOADER_ERROR, LOVANE_FILE_LOADER_ERROR_TOO_BIG));
        }
      g_object_unref (loader);
    }
  // The message under the default maximum.
  std::string big (50000001, 'a');
  write_bytes (path ("big.txt"), big);
  // clear alone may keep the memory allocated, so the string is also asked to shrink before the
  // load needs memory of its own.
  big.clear ();
  big.shrink_to_fit ();
  LovaneFileLoader *loader = loader_for (path ("big.txt"));
  Load result;
  load (loader, result);
  ASSERT_NE (result.error, nullptr);
  // GLib's size formatter: "50.0 MB" with a no-break space.
  gchar *size = g_format_size (50000000);
  EXPECT_EQ (std::string (result.error->message),
      std::string ("The file is too big. Maximum ") + size + " can be loaded.");
  EXPECT_EQ (std::string (size), "50.0\xc2\xa0MB");
  g_free (size);
  g_object_unref (loader);
  // A null loader is reported in the log and the call does nothing else.
  lovane_file_loader_set_max_size (NULL, 4);
  EXPECT_TRUE (logged ("LOVANE_IS_FILE_LOADER (loader)"));
}

// A pipe reports a size of 0 whatever comes through it, as devices and
// special files do: the maximum also holds for what is actually read.
TEST_F (FileLoaderTest, MaximumSizeHoldsForWhatIsRead)
{
  // With chunks of 4096 bytes, 24 full ones come to 98304 and a 25th would pass 100000, so the
  // limit falls inside a chunk and not on its edge.
  struct Case {
    const char *what;
    gint64 max_size;
    size_t written;
    bool ok;
  } cases[] = {
    { "below the maximum", 100000, 99999, true },
    { "exactly the maximum", 100000, 100000, true },
    { "one byte more", 100000, 100001, false },
    { "far more", 100000, 1000000, false },
    { "no maximum", -1, 1000000, true },
  };
  // A loader that stops reading closes the pipe under the writer.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  // With the signal ignored, writing to a closed pipe returns an error instead of ending the
  // process. The setting is process-wide, so the previous one is put back after the loop.
  sigaction (SIGPIPE, &ignore, &previous);
  for (const Case &c : cases)
    {
      const std::string fifo = path ("pipe");
      // mkfifo fails if the name exists. In the first round there is nothing to remove, and that
      // failure does not matter.
      g_remove (fifo.c_str ());
      ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
      LovaneFileLoader *loader = loader_for (fifo);
      lovane_file_loader_set_max_size (loader, c.max_size);
      lovane_file_loader_set_chunk_size (loader, 4096);
      // The writer stops when the loader has let go of the pipe.
      std::thread writer ([&fifo, &c] {
        // Opening a pipe for writing waits for a reader. The loader is driven by the main loop of
        // the test's own thread, so the writer needs another one.
        int fd = open (fifo.c_str (), O_WRONLY);
        if (fd < 0)
          return;
        std::string bytes (c.written, 'a');
        for (size_t done = 0; done < bytes.size ();)
          {
            // A pipe takes only part of a large write, so the loop continues from what was
            // accepted. An error, such as the reader having closed, ends it.
            ssize_t n = write (fd, bytes.data () + done, bytes.size () - done);
            if (n <= 0)
              break;
            done += size_t (n);
          }
        // Closing is what tells the reader that the data has ended; without it a load within the
        // limit would go on waiting.
        close (fd);
      });
      Load result;
      load (loader, result);
      // The loader is released before the join: while something still held the pipe open without
      // reading, a writer blocked on a full pipe would never return.
      g_object_unref (loader);
      writer.join ();
      EXPECT_EQ (result.ok, c.ok) << c.what << ": " << (result.error ? result.error->message : "");
      if (c.ok)
        EXPECT_EQ (buffer_text (GTK_TEXT_BUFFER (buffer)).size (), c.written) << c.what;
      else
        EXPECT_TRUE (
            g_error_matches (result.error, LOVANE_FILE_LOADER_ERROR, LOVANE_FILE_LOADER_ERROR_TOO_BIG))
            << c.what;
    }
  sigaction (SIGPIPE, &previous, NULL);
}

TEST_F (FileLoaderTest, ErrorsLeaveTheFileUntouched)
{
  // The long run of valid two-byte characters before the bad bytes makes the text clearly UTF-8,
  // so the failure is one of conversion. The expected text is everything up to the first bad byte.
  struct Case {
    const char *what;
    std::string bytes;
    GQuark domain;
    int code;
    std::string text;
  } cases[] = {
    { "invalid UTF-8",
        "valid utf8 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 "
        "\xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 "
        "\xc3\xa9\n\xff\xfe\x80 bad\n",
        G_IO_ERROR, G_IO_ERROR_INVALID_DATA,
        "valid utf8 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 "
        "\xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 \xc3\xa9 "
        "\xc3\xa9\n" },
  };
  for (const Case &c : cases)
    {
      Load result;
      std::string text = load_bytes (c.bytes, result);
      EXPECT_FALSE (result.ok) << c.what;
      EXPECT_TRUE (g_error_matches (result.error, c.domain, c.code))
          << c.what << ": " << (result.error ? result.error->message : "");
      EXPECT_EQ (text, c.text) << c.what;
      // Loading only reads, so the file has to hold the same bytes after a failure.
      EXPECT_EQ (read_bytes (path ("in.txt")), c.bytes) << c.what;
      EXPECT_FALSE (gtk_text_buffer_get_modified (GTK_TEXT_BUFFER (buffer)));
    }
  // Binary data and the end of a file inside a character: no crash, and
  // the file stays as it was, whatever the detector makes of it.
  std::string binary ("\x00\x01\x02\xff\xfe\x00"
                      "binary\x00\x00\x81\x8d",
      16);
  Load result;
  load_bytes (binary, result);
  EXPECT_EQ (read_bytes (path ("in.txt")), binary);
  // Even when the load fails halfway, what is left in the buffer must be valid UTF-8.
  EXPECT_TRUE (g_utf8_validate (buffer_text (GTK_TEXT_BUFFER (buffer)).c_str (), -1, NULL));
}

TEST_F (FileLoaderTest, NulBytesAreRefused)
{
  // The text buffer cannot hold NUL characters.
  Load result;
  static const char raw[] = "text with a NUL \x00 inside\n";
  // Built from the array with its size, because a constructor taking only a pointer would stop at
  // the inner zero byte. Subtracting one drops the terminator: 25 bytes remain, 16 of them before
  // the zero.
  std::string bytes (raw, sizeof raw - 1);
  std::string text = load_bytes (bytes, result);
  EXPECT_FALSE (result.ok);
  EXPECT_TRUE (g_error_matches (result.error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA))
      << (result.error ? result.error->message : "no error");
  EXPECT_EQ (text, "text with a NUL ");
  EXPECT_EQ (read_bytes (path ("in.txt")), bytes);
}

TEST_F (FileLoaderTest, MissingFileAndDirectory)
{
  Load missing;
  LovaneFileLoader *loader = loader_for (path ("nothing-here"));
  load (loader, missing);
  EXPECT_TRUE (g_error_matches (missing.error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND));
  g_object_unref (loader);
  Load directory;
  // The path is the test's own folder. Only the presence of an error is required here, not a
  // particular code.
  loader = loader_for (dir);
  load (loader, directory);
  EXPECT_FALSE (directory.ok);
  EXPECT_NE (directory.error, nullptr);
  g_object_unref (loader);
}

TEST_F (FileLoaderTest, CancelledLoad)
{
  write_bytes (path ("c.txt"), "text\n");
  LovaneFileLoader *loader = loader_for (path ("c.txt"));
  GCancellable *cancellable = g_cancellable_new ();
  // Cancelled before the load begins, so the callback must still run once and report the
  // cancellation. The null arguments also show that progress reporting is optional.
  g_cancellable_cancel (cancellable);
  Load result;
  lovane_file_loader_load_async (
      loader, G_PRIORITY_DEFAULT, cancellable, NULL, NULL, NULL, loaded_cb, &result);
  iterate_until (result.done);
  EXPECT_TRUE (g_error_matches (result.error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
  g_object_unref (cancellable);
  g_object_unref (loader);
}

TEST_F (FileLoaderTest, SecondLoadWhileRunningIsRefused)
{
  write_bytes (path ("twice.txt"), "first\n");
  LovaneFileLoader *loader = loader_for (path ("twice.txt"));
  Load first, second;
  lovane_file_loader_load_async (loader, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, loaded_cb, &first);
  lovane_file_loader_load_async (loader, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, loaded_cb, &second);
  EXPECT_TRUE (logged ("Several load operations in parallel"));
  // The limit is below the 6 bytes of the file, so both the running load and the third one would
  // fail if the refused setter had taken effect.
  lovane_file_loader_set_max_size (loader, 3);
  EXPECT_TRUE (logged ("priv->task == NULL"));
  iterate_until (first.done);
  // Runs whatever is still queued, so a late callback for the refused second load would show up in
  // second.done.
  test_support::drain ();
  EXPECT_TRUE (first.ok);
  EXPECT_FALSE (second.done);
  EXPECT_EQ (buffer_text (GTK_TEXT_BUFFER (buffer)), "first");
  // A new load can start after the first finished.
  Load third;
  load (loader, third);
  EXPECT_TRUE (third.ok);
  g_object_unref (loader);
}

TEST_F (FileLoaderTest, BufferDestroyedBeforeTheLoadStarts)
{
  write_bytes (path ("gone.txt"), "text\n");
  LovaneFileLoader *loader = loader_for (path ("gone.txt"));
  // Drops the only reference, which destroys the buffer: the loader does not keep it alive. The
  // pointer is cleared too, so TearDown has nothing left to release.
  g_clear_object (&buffer);
  EXPECT_EQ (lovane_file_loader_get_buffer (loader), nullptr);
  Load result;
  // The callback still runs, with FALSE and no error. Callers therefore cannot take a failed load
  // as proof that there is a message to show.
  load (loader, result);
  EXPECT_FALSE (result.ok);
  EXPECT_EQ (result.error, nullptr);
  g_object_unref (loader);
}

TEST_F (FileLoaderTest, FileWithoutLocationWarns)
{
  // A file of its own, not the buffer's, which has to be released separately below.
  LovaneFile *file = lovane_file_new ();
  LovaneFileLoader *loader = lovane_file_loader_new (buffer, file);
  EXPECT_TRUE (logged ("the LovaneFile location is NULL"));
  // The user data is null and loaded_cb would write through it, so the refused call must not
  // invoke the callback.
  lovane_file_loader_load_async (loader, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, loaded_cb, NULL);
  EXPECT_TRUE (logged ("priv->location != NULL"));
  // The smallest chunk is one byte; a chunk of zero could make no progress.
  lovane_file_loader_set_chunk_size (loader, 0);
  EXPECT_TRUE (logged ("chunk_size >= 1"));
  g_object_unref (loader);
  g_object_unref (file);
}

} // namespace
