// Files opened and saved unchanged keep their bytes: the loader records the
// encoding, line ends and byte-order mark it found, and the saver writes
// them back.
#include "test-support.h"

namespace {

using namespace xebrant_testing;

// Carries the outcome of one asynchronous load or save from its callback back to the code waiting
// for it. A Done sits on the caller's stack, its address goes out as the callback's data, and
// iterate_until runs the main loop until the callback sets the flag. It owns the error, which
// stays readable for the failure message until the Done goes out of scope.
struct Done {
  bool done = false;
  bool ok = false;
  GError *error = nullptr;
  ~Done ()
  {
    g_clear_error (&error);
  }
};

void
loaded_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  Done *done = static_cast<Done *> (data);
  done->ok = lovane_file_loader_load_finish (LOVANE_FILE_LOADER (source), result, &done->error);
  // Set last, so whoever sees the flag finds ok and error already filled in.
  done->done = true;
}

void
saved_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  Done *done = static_cast<Done *> (data);
  done->ok = lovane_file_saver_save_finish (LOVANE_FILE_SAVER (source), result, &done->error);
  done->done = true;
}

class RoundTripTest : public Test {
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
    // Released before the base TearDown checks the log, so a message logged while the buffer goes
    // away still fails the test.
    g_clear_object (&buffer);
    Test::TearDown ();
  }

  // Both load and save go through this one file object, which is how what a load recorded reaches
  // the next save.
  LovaneFile *
  file ()
  {
    return lovane_buffer_get_file (buffer);
  }

  // Loads the file at p into the buffer; the load's outcome.
  bool
  load (const std::string &p)
  {
    GFile *location = location_of (p);
    lovane_file_set_location (file (), location);
    g_object_unref (location);
    LovaneFileLoader *loader = lovane_file_loader_new (buffer, file ());
    Done done;
    lovane_file_loader_load_async (loader, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, loaded_cb, &done);
    // The callback writes into done, a local, so the wait has to end before this function returns.
    iterate_until (done.done);
    g_object_unref (loader);
    EXPECT_TRUE (done.ok) << (done.error ? done.error->message : "");
    return done.ok;
  }

  // Saves the buffer with what the file recorded; the save's outcome.
  bool
  save ()
  {
    LovaneFileSaver *saver = lovane_file_saver_new (buffer, file ());
    Done done;
    lovane_file_saver_save_async (saver, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, saved_cb, &done);
    iterate_until (done.done);
    g_object_unref (saver);
    EXPECT_TRUE (done.ok) << (done.error ? done.error->message : "");
    return done.ok;
  }
};

// A small C source whose only non-ASCII letter is in a comment.
std::string
c_source ()
{
  // The literals are split after \xa9 because a hex escape takes every hex digit that follows:
  // unsplit, the next "e" would become part of the escape.
  std::string s = "/* Sorting of the records by key.\n"
                  " * Written by Ren\xc3\xa9"
                  "e for the records office. */\n"
                  "#include <stdlib.h>\n\n";
  for (int i = 0; i < 12; i++)
    s += "static int key" + std::to_string (i) + " (const void *a) { return *(const int *) a + "
         + std::to_string (i) + "; }\n";
  return s + "int main (void) { return 0; }\n";
}

TEST_F (RoundTripTest, UnchangedFilesKeepTheirBytes)
{
  struct Case {
    const char *what;
    std::string bytes;
    // What the buffer shows (UTF-8, the last line terminator implicit).
    std::string text;
    // The encoding recorded, or NULL where only the bytes matter.
    const char *charset;
    LovaneNewlineType newline;
    bool bom;
  };
  const std::string accents = "na\xc3\xafve caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                              "e \xc3\xa0 l'\xc5\x93uvre \xe2\x82\xac \xe2\x9c\x93";
  const std::string latin = "caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                            "e \xc3\xa0 volont\xc3\xa9";
  // The euro sign, œ and š exist in ISO-8859-15 but not in ISO-8859-1, where the same bytes stand
  // for other characters. The row using this text has no expected text or charset.
  const std::string euro = "prix: 12 \xe2\x82\xac, \xc5\x93uvre \xc5\xa1";
  const std::string wide = "Hello w\xc3\xb6rld \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac";
  // All rows share one buffer and file, so each load must replace what the row before left: the
  // ISO-8859-1 row expects LF and no mark right after one with CR LF and a mark.
  Case cases[] = {
    { "UTF-8, one accent", "caf\xc3\xa9\n", "caf\xc3\xa9", "UTF-8", LOVANE_NEWLINE_TYPE_LF, false },
    { "UTF-8, one accent in a C file", c_source (), c_source ().substr (0, c_source ().size () - 1), "UTF-8",
        LOVANE_NEWLINE_TYPE_LF, false },
    { "UTF-8, many", accents + "\n" + accents + "\n", accents + "\n" + accents, "UTF-8",
        LOVANE_NEWLINE_TYPE_LF, false },
    { "UTF-8 with BOM", "\xef\xbb\xbf" + accents + "\n", accents, "UTF-8", LOVANE_NEWLINE_TYPE_LF, true },
    { "UTF-8 with BOM, one accent",
        "\xef\xbb\xbf"
        "caf\xc3\xa9\r\n",
        "caf\xc3\xa9", "UTF-8", LOVANE_NEWLINE_TYPE_CR_LF, true },
    { "ISO-8859-1", convert (latin + "\n", "ISO-8859-1", "UTF-8"), latin, NULL, LOVANE_NEWLINE_TYPE_LF,
        false },
    { "ISO-8859-15", convert (euro + "\n" + euro + "\n", "ISO-8859-15", "UTF-8"), "", NULL,
        LOVANE_NEWLINE_TYPE_LF, false },
    { "UTF-16LE with BOM", "\xff\xfe" + convert (wide + "\r\n" + wide + "\r\n", "UTF-16LE", "UTF-8"),
        wide + "\r\n" + wide, "UTF-16LE", LOVANE_NEWLINE_TYPE_CR_LF, true },
    { "UTF-16BE with BOM", "\xfe\xff" + convert (wide + "\n", "UTF-16BE", "UTF-8"), wide, "UTF-16BE",
        LOVANE_NEWLINE_TYPE_LF, true },
    { "CR LF", "one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree", "UTF-8", LOVANE_NEWLINE_TYPE_CR_LF, false },
    { "CR", "one\rtwo\rthree\r", "one\rtwo\rthree", "UTF-8", LOVANE_NEWLINE_TYPE_CR, false },
    { "LF", "one\ntwo\nthree\n", "one\ntwo\nthree", "UTF-8", LOVANE_NEWLINE_TYPE_LF, false },
  };
  int n = 0;
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      // convert returns an empty string on failure; a row left without bytes stops the whole test
      // here.
      ASSERT_FALSE (c.bytes.empty ());
      std::string p = path ("file" + std::to_string (++n) + ".txt");
      write_bytes (p, c.bytes);
      // load has already reported the failure, so only this row is dropped.
      if (!load (p))
        continue;
      // An empty text means there is no expectation to compare, not that the buffer should be
      // empty.
      if (!c.text.empty ())
        {
          EXPECT_EQ (buffer_text (GTK_TEXT_BUFFER (buffer)), c.text);
        }
      const GtkSourceEncoding *encoding = lovane_file_get_encoding (file ());
      ASSERT_NE (encoding, nullptr);
      if (c.charset)
        {
          EXPECT_STREQ (gtk_source_encoding_get_charset (encoding), c.charset);
        }
      EXPECT_EQ (lovane_file_get_newline_type (file ()), c.newline);
      EXPECT_EQ (_lovane_file_get_bom (file ()), c.bom);
      if (!save ())
        continue;
      // Read back from disk, so the mark, line ends and final terminator that the buffer text
      // doesn't show are compared too.
      EXPECT_EQ (read_bytes (p), c.bytes);
      EXPECT_EQ (_lovane_file_get_bom (file ()), c.bom);
    }
}

TEST_F (RoundTripTest, ByteOrderMarkOnlyInAUnicodeEncoding)
{
  std::string p = path ("marked.txt");
  write_bytes (p, "\xef\xbb\xbf"
                  "caf\xc3\xa9\n");
  ASSERT_TRUE (load (p));
  EXPECT_EQ (buffer_text (GTK_TEXT_BUFFER (buffer)), "caf\xc3\xa9");
  // Built by hand because save sets no encoding of its own on the saver.
  LovaneFileSaver *saver = lovane_file_saver_new (buffer, file ());
  lovane_file_saver_set_encoding (saver, gtk_source_encoding_get_from_charset ("ISO-8859-1"));
  Done done;
  lovane_file_saver_save_async (saver, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, saved_cb, &done);
  iterate_until (done.done);
  g_object_unref (saver);
  ASSERT_TRUE (done.ok) << (done.error ? done.error->message : "");
  // The 9 bytes loaded become 5: the three-byte mark is gone and the two-byte é is now the single
  // byte e9.
  EXPECT_EQ (read_bytes (p), "caf\xe9\n");
  // Saving also has to clear the recorded mark, which the load had found.
  EXPECT_FALSE (_lovane_file_get_bom (file ()));
}

} // namespace
