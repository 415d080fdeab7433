// Saving buffers: encodings, line ends, compression, backups, and the
// cases that must leave the existing file as it was.
#include "test-support.h"

#include <unistd.h>
#include <utime.h>

#include <set>

namespace {

using namespace xebrant_testing;

// Holds the outcome of one save, and of the loads in this suite as well. Its address is the
// callbacks' user data, so it must stay in place until done is true. It owns the error and is not
// meant to be copied.
struct Save {
  bool done = false;
  bool ok = false;
  GError *error = nullptr;
  std::vector<std::pair<gint64, gint64>> progress;
  ~Save ()
  {
    g_clear_error (&error);
  }
};

void
progress_cb (goffset current, goffset total, gpointer data)
{
  static_cast<Save *> (data)->progress.emplace_back (current, total);
}

// Collects the result before setting done, because the waiting loop may return as soon as done is
// true.
void
saved_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  Save *save = static_cast<Save *> (data);
  save->ok = lovane_file_saver_save_finish (LOVANE_FILE_SAVER (source), result, &save->error);
  save->done = true;
}

// Decodes the saved file with Python's own gzip and codecs and compares it
// with the expected text.
const char *check_script = R"(
import sys, gzip
path, encoding, compressed, expected = sys.argv[1:5]
data = open(path, 'rb').read()
if compressed == '1':
    data = gzip.decompress(data)
text = data.decode(encoding)
print('OK' if text == expected else 'MISMATCH %r != %r' % (text, expected))
)";

// The same holder is used for loads, so the user data given to a load with this callback has to be
// a Save.
void
loaded_cb (GObject *source, GAsyncResult *result, gpointer data)
{
  Save *load = static_cast<Save *> (data);
  load->ok = lovane_file_loader_load_finish (LOVANE_FILE_LOADER (source), result, &load->error);
  load->done = true;
}

// Works on one buffer and the file object belonging to it. What a load or save records in that
// file, such as the encoding, line ends and modification time, carries over to the next operation
// of the same test.
class FileSaverTest : public Test {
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

  // The reference is borrowed from the buffer, so callers do not release it.
  LovaneFile *
  file ()
  {
    return lovane_buffer_get_file (buffer);
  }

  void
  set_location (const std::string &p)
  {
    GFile *location = location_of (p);
    lovane_file_set_location (file (), location);
    g_object_unref (location);
  }

  // Blocks by running the main loop until saved_cb has run. It needs a result whose done is still
  // false.
  void
  run (LovaneFileSaver *saver, Save &result)
  {
    lovane_file_saver_save_async (
        saver, G_PRIORITY_DEFAULT, NULL, progress_cb, &result, NULL, saved_cb, &result);
    iterate_until (result.done);
  }

  // Saves the buffer to its file's location with the given options.
  void
  save (Save &result, const char *charset = "UTF-8",
      GtkSourceNewlineType newline = GTK_SOURCE_NEWLINE_TYPE_LF,
      GtkSourceCompressionType compression = GTK_SOURCE_COMPRESSION_TYPE_NONE,
      LovaneFileSaverFlags flags = LOVANE_FILE_SAVER_FLAGS_NONE)
  {
    // A new saver for each save, so no option carries over from an earlier one. The options are
    // set before the start because the setters are refused while a save is running.
    LovaneFileSaver *saver = lovane_file_saver_new (buffer, file ());
    lovane_file_saver_set_encoding (saver, gtk_source_encoding_get_from_charset (charset));
    lovane_file_saver_set_newline_type (saver, newline);
    lovane_file_saver_set_compression_type (saver, compression);
    lovane_file_saver_set_flags (saver, flags);
    run (saver, result);
    g_object_unref (saver);
  }

  // Loads the file at p into the buffer; the load's outcome.
  bool
  load (const std::string &p)
  {
    // Redirects the buffer's file to p, so a save_unchanged that follows writes to the same place.
    set_location (p);
    LovaneFileLoader *loader = lovane_file_loader_new (buffer, file ());
    Save result;
    lovane_file_loader_load_async (loader, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, loaded_cb, &result);
    iterate_until (result.done);
    g_object_unref (loader);
    // Records the failure with its message but does not end the test; the returned value lets a
    // loop over many cases go on to the next one.
    EXPECT_TRUE (result.ok) << (result.error ? result.error->message : "");
    return result.ok;
  }

  // Saves the buffer with what its file recorded; the save's outcome.
  bool
  save_unchanged ()
  {
    // No setter is called, so the encoding, line ends, compression and byte-order mark are those
    // recorded in the file by the last load or save.
    LovaneFileSaver *saver = lovane_file_saver_new (buffer, file ());
    Save result;
    run (saver, result);
    g_object_unref (saver);
    EXPECT_TRUE (result.ok) << (result.error ? result.error->message : "");
    return result.ok;
  }

  void
  set_text (const char *text)
  {
    gtk_text_buffer_set_text (GTK_TEXT_BUFFER (buffer), text, -1);
  }
};

TEST_F (FileSaverTest, EncodingsLineEndsAndCompression)
{
  // Every line end in the buffer is rewritten to the chosen kind and one more is added at the end:
  // "a\nb" with CR LF is stored as "a\r\nb\r\n", and a CR LF in the text becomes a single CR.
  // Empty text gets no terminator and stays empty.
  struct Case {
    const char *text;
    const char *charset;
    const char *python_codec;
    GtkSourceNewlineType newline;
    bool gzip;
    const char *expected;
  } cases[] = {
    { "a\nb", "UTF-8", "utf-8", GTK_SOURCE_NEWLINE_TYPE_CR_LF, false, "a\r\nb\r\n" },
    { "caf\xc3\xa9\nb", "ISO-8859-1", "latin-1", GTK_SOURCE_NEWLINE_TYPE_LF, true, "caf\xc3\xa9\nb\n" },
    { "caf\xc3\xa9\r\nna\xc3\xafve", "ISO-8859-15", "iso8859-15", GTK_SOURCE_NEWLINE_TYPE_CR, false,
        "caf\xc3\xa9\rna\xc3\xafve\r" },
    { "wide \xe2\x9c\x93\ntext", "UTF-16", "utf-16", GTK_SOURCE_NEWLINE_TYPE_CR_LF, true,
        "wide \xe2\x9c\x93\r\ntext\r\n" },
    { "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\n\xd0\xbc\xd0\xb8\xd1"
      "\x80",
        "WINDOWS-1251", "cp1251", GTK_SOURCE_NEWLINE_TYPE_LF, false,
        "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\n\xd0\xbc\xd0\xb8\xd1"
        "\x80\n" },
    { "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "SHIFT_JIS", "shift_jis", GTK_SOURCE_NEWLINE_TYPE_CR_LF, true,
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\r\n" },
    { "", "UTF-8", "utf-8", GTK_SOURCE_NEWLINE_TYPE_LF, true, "" },
  };
  // Numbers the output files, so each row writes a new one and cannot be mistaken for the result
  // of the row before.
  int i = 0;
  for (const Case &c : cases)
    {
      std::string p = path ("out" + std::to_string (i++));
      set_location (p);
      set_text (c.text);
      Save result;
      save (result, c.charset, c.newline,
          c.gzip ? GTK_SOURCE_COMPRESSION_TYPE_GZIP : GTK_SOURCE_COMPRESSION_TYPE_NONE);
      ASSERT_TRUE (result.ok) << c.charset << ": " << (result.error ? result.error->message : "");
      // The bytes are decoded outside the code under test, so a mistake shared by saver and loader
      // would not cancel out. The script reads in binary mode, which keeps the line ends as they
      // were written.
      EXPECT_EQ (python (check_script, { p, c.python_codec, c.gzip ? "1" : "0", c.expected }), "OK\n")
          << c.charset;
      // A successful save records the options it used, and they become the starting values of the
      // next saver made for this file.
      EXPECT_STREQ (gtk_source_encoding_get_charset (lovane_file_get_encoding (file ())), c.charset);
      // The two sides have different enum types, so they are compared as integers; this relies on
      // both numbering the line ends alike.
      EXPECT_EQ ((int) lovane_file_get_newline_type (file ()), (int) c.newline);
      EXPECT_EQ (lovane_file_get_compression_type (file ()),
          c.gzip ? LOVANE_COMPRESSION_TYPE_GZIP : LOVANE_COMPRESSION_TYPE_NONE);
    }
}

TEST_F (FileSaverTest, SavedFileLoadsBackToTheSameText)
{
  // A round trip through the loader for each encoding the detector knows.
  const char *text = "Gr\xc3\xbc\xc3\x9f"
                     "e aus K\xc3\xb6ln, "
                     "sch\xc3\xb6ne Gr\xc3\xbc\xc3\x9f"
                     "e, "
                     "\xc3\xa4rgerlich \xc3\xbc"
                     "ber die "
                     "Stra\xc3\x9f"
                     "e.\nZweite Zeile mit \xc3\xa4\xc3\xb6"
                     "\xc3\xbc.";
  // One path for all encodings: each round replaces the file of the round before.
  std::string p = path ("round.txt");
  set_location (p);
  set_text (text);
  // These three cover a multi-byte set, one with two-byte units and one with a byte for each
  // letter; every character of the text exists in all of them.
  for (const char *charset : { "UTF-8", "UTF-16", "ISO-8859-1" })
    {
      Save result;
      save (result, charset);
      ASSERT_TRUE (result.ok) << charset;
      // A second buffer, so the text compared below can only have come from the file and not from
      // the buffer that was saved.
      LovaneBuffer *other = lovane_buffer_new ();
      LovaneFile *other_file = lovane_buffer_get_file (other);
      GFile *location = location_of (p);
      lovane_file_set_location (other_file, location);
      g_object_unref (location);
      LovaneFileLoader *loader = lovane_file_loader_new (other, other_file);
      bool done = false;
      bool ok = false;
      // A lambda passed as a C callback cannot capture anything, so the two flags are reached
      // through this struct, which lives until the wait is over.
      struct Ctx {
        bool *done, *ok;
      } ctx = { &done, &ok };
      lovane_file_loader_load_async (
          loader, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL,
          [] (GObject *s, GAsyncResult *r, gpointer d) {
            Ctx *c = static_cast<Ctx *> (d);
            *c->ok = lovane_file_loader_load_finish (LOVANE_FILE_LOADER (s), r, NULL);
            *c->done = true;
          },
          &ctx);
      iterate_until (done);
      EXPECT_TRUE (ok) << charset;
      EXPECT_EQ (buffer_text (GTK_TEXT_BUFFER (other)), text) << charset;
      g_object_unref (loader);
      // Releases the buffer, and other_file with it, which was only borrowed.
      g_object_unref (other);
    }
}

TEST_F (FileSaverTest, SuccessUpdatesTheFileAndTheBuffer)
{
  std::string p = path ("new-file.txt");
  set_location (p);
  // All three states are set first, so finding them cleared afterwards proves that the save did
  // it.
  _lovane_file_set_readonly (file (), TRUE);
  _lovane_file_set_deleted (file (), TRUE);
  _lovane_file_set_externally_modified (file (), TRUE);
  set_text ("hello");
  // Without this the later check for an unmodified buffer could pass although the save had done
  // nothing.
  ASSERT_TRUE (gtk_text_buffer_get_modified (GTK_TEXT_BUFFER (buffer)));
  Save result;
  save (result);
  ASSERT_TRUE (result.ok) << (result.error ? result.error->message : "");
  EXPECT_EQ (read_bytes (p), "hello\n");
  EXPECT_FALSE (lovane_file_is_readonly (file ()));
  EXPECT_FALSE (lovane_file_is_deleted (file ()));
  EXPECT_FALSE (lovane_file_is_externally_modified (file ()));
  EXPECT_FALSE (gtk_text_buffer_get_modified (GTK_TEXT_BUFFER (buffer)));
  gint64 t;
  // The recorded time is what a later save to the same place compares with the file on disk.
  EXPECT_TRUE (_lovane_file_get_modification_time (file (), &t));
  ASSERT_FALSE (result.progress.empty ());
  // Progress counts the buffer's text: 5 for "hello", although 6 bytes are written with the
  // trailing newline.
  EXPECT_EQ (result.progress.back (), std::make_pair ((gint64) 5, (gint64) 5));
}

TEST_F (FileSaverTest, SaveAsMovesTheFileToTheTarget)
{
  std::string first = path ("first.txt"), second = path ("second.txt");
  write_bytes (first, "old\n");
  set_location (first);
  // A time that does not match the file just written. If the save compared it, it would fail as
  // externally modified.
  _lovane_file_set_modification_time (file (), 1);
  set_text ("new");
  GFile *target = location_of (second);
  LovaneFileSaver *saver = lovane_file_saver_new_with_target (buffer, file (), target);
  Save result;
  run (saver, result);
  // Saving elsewhere never checks the recorded time.
  EXPECT_TRUE (result.ok) << (result.error ? result.error->message : "");
  // The buffer's file now points to the target, so the next plain save goes there and the first
  // file stays as it was.
  EXPECT_TRUE (g_file_equal (lovane_file_get_location (file ()), target));
  EXPECT_EQ (read_bytes (first), "old\n");
  EXPECT_EQ (read_bytes (second), "new\n");
  g_object_unref (saver);
  g_object_unref (target);
}

TEST_F (FileSaverTest, ExternallyModifiedFileIsNotOverwritten)
{
  std::string p = path ("ext.txt");
  set_location (p);
  set_text ("mine");
  Save first;
  // This save records the modification time that the second one is measured against.
  save (first);
  ASSERT_TRUE (first.ok);
  // Another program writes the file.
  write_bytes (p, "theirs\n");
  // The time is pushed 100 seconds ahead, since two writes in quick succession could otherwise
  // carry the same time and the change would go unnoticed.
  struct utimbuf times = { time (NULL) + 100, time (NULL) + 100 };
  utime (p.c_str (), &times);
  set_text ("mine again");
  Save second;
  save (second);
  EXPECT_FALSE (second.ok);
  EXPECT_TRUE (
      g_error_matches (second.error, LOVANE_FILE_SAVER_ERROR, LOVANE_FILE_SAVER_ERROR_EXTERNALLY_MODIFIED));
  EXPECT_STREQ (second.error->message, "The file is externally modified.");
  EXPECT_EQ (read_bytes (p), "theirs\n");
  // A refused save must leave the buffer marked as modified, or the user's text would seem to be
  // stored.
  EXPECT_TRUE (gtk_text_buffer_get_modified (GTK_TEXT_BUFFER (buffer)));
  Save third;
  // The flag skips the comparison of times, so the other program's contents are overwritten.
  save (third, "UTF-8", GTK_SOURCE_NEWLINE_TYPE_LF, GTK_SOURCE_COMPRESSION_TYPE_NONE,
      LOVANE_FILE_SAVER_FLAGS_IGNORE_MODIFICATION_TIME);
  EXPECT_TRUE (third.ok);
  EXPECT_EQ (read_bytes (p), "mine again\n");
}

TEST_F (FileSaverTest, FailedConversionKeepsTheOriginal)
{
  // Over a plain file, a hard-linked one (which is written in place) and a
  // symbolic link, with and without compression.
  const std::string original = "original contents \xc3\xa9\n";
  // The saver can reach each kind of target in a different way, but the promise is the same for
  // all: after a failed conversion the old bytes are still there.
  struct Case {
    const char *what;
    bool hard_link;
    bool symlink;
    bool gzip;
  } cases[] = {
    { "plain", false, false, false },
    { "plain gzip", false, false, true },
    { "hard link", true, false, false },
    { "symbolic link", false, true, true },
  };
  int i = 0;
  for (const Case &c : cases)
    {
      std::string p = path ("keep" + std::to_string (i));
      std::string real = path ("real" + std::to_string (i++));
      write_bytes (real, original);
      // A hard link leaves two names for one file and a symbolic link leaves a pointer to it. In
      // the plain case the file is renamed, so p is its only name.
      if (c.hard_link)
        ASSERT_EQ (link (real.c_str (), p.c_str ()), 0);
      else if (c.symlink)
        ASSERT_EQ (symlink (real.c_str (), p.c_str ()), 0);
      else
        ASSERT_EQ (rename (real.c_str (), p.c_str ()), 0);
      set_location (p);
      // Enough text for several chunks before the character that Latin-1
      // cannot hold.
      std::string text (20000, 'x');
      // Three characters that have no place in ISO-8859-1, after 20000 that do: the error comes
      // when part of the output has already been produced.
      text += " \xe6\x97\xa5\xe6\x9c\xac";
      set_text (text.c_str ());
      Save result;
      save (result, "ISO-8859-1", GTK_SOURCE_NEWLINE_TYPE_LF,
          c.gzip ? GTK_SOURCE_COMPRESSION_TYPE_GZIP : GTK_SOURCE_COMPRESSION_TYPE_NONE);
      EXPECT_FALSE (result.ok) << c.what;
      EXPECT_TRUE (g_error_matches (result.error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA)) << c.what;
      // For the symbolic link this reads through the link, so it is the linked file that has to be
      // intact.
      EXPECT_EQ (read_bytes (p), original) << c.what;
      EXPECT_TRUE (gtk_text_buffer_get_modified (GTK_TEXT_BUFFER (buffer)));
      // The same file object serves all the rows and no save succeeds, so no encoding may ever
      // have been recorded.
      EXPECT_EQ (lovane_file_get_encoding (file ()), nullptr);
    }
}

// A save cancelled after its first chunk was written leaves the existing
// file as it was, and no file where there was none; over a symbolic link
// (which GIO writes in place) the file the link leads to is replaced
// instead, and the link stays a link.
TEST_F (FileSaverTest, CancelledSaveKeepsTheOriginal)
{
  const std::string original = "original contents\n";
  // RELATIVE_CHAIN is a link to a link to a file, both given by bare names. NEW has no file at all
  // before the save.
  enum Kind {
    PLAIN,
    LINK,
    RELATIVE_CHAIN,
    NEW
  };
  struct Case {
    const char *what;
    Kind kind;
    bool cancel;
  } cases[] = {
    { "plain", PLAIN, true },
    { "symbolic link", LINK, true },
    { "chain of relative links", RELATIVE_CHAIN, true },
    { "new file", NEW, true },
    { "symbolic link, saved", LINK, false },
    { "chain of relative links, saved", RELATIVE_CHAIN, false },
    { "new file, saved", NEW, false },
  };
  std::string text;
  // The newline goes before each line except the first, so the text does not end with one. The
  // lines come to 74889 bytes in all.
  for (int line = 0; line < 2000; line++)
    text += (line ? "\nline " : "line ") + std::to_string (line) + " of a text of several chunks";
  // The names that must be in the folder at the end. It grows with each row and is compared once,
  // after the last.
  std::set<std::string> left;
  int i = 0;
  for (const Case &c : cases)
    {
      const std::string n = std::to_string (i++);
      const std::string p = path ("doc" + n), real = path ("real" + n);
      if (c.kind != NEW)
        write_bytes (real, original);
      if (c.kind == PLAIN)
        ASSERT_EQ (rename (real.c_str (), p.c_str ()), 0);
      else if (c.kind == LINK)
        ASSERT_EQ (symlink (real.c_str (), p.c_str ()), 0);
      else if (c.kind == RELATIVE_CHAIN)
        {
          // The targets are bare names, which are resolved from the folder holding the link and
          // not from the working directory. The saver has to follow them the same way.
          ASSERT_EQ (symlink (("real" + n).c_str (), path ("middle" + n).c_str ()), 0);
          ASSERT_EQ (symlink (("middle" + n).c_str (), p.c_str ()), 0);
          left.insert ("middle" + n);
        }
      // In the plain case this name no longer exists, because the file was renamed to doc.
      if (c.kind == LINK || c.kind == RELATIVE_CHAIN)
        left.insert ("real" + n);
      // The one row that adds no doc name is the new file whose save is cancelled, since nothing
      // may remain of it.
      if (c.kind != NEW || !c.cancel)
        left.insert ("doc" + n);
      set_location (p);
      set_text (text.c_str ());
      // The progress callback gets the whole struct and saved_cb gets only its save member, so
      // each finds what it needs. All of it has to live until the save is done.
      struct Cancelling {
        Save save;
        GCancellable *cancellable;
        bool cancel;
      } run;
      run.cancellable = g_cancellable_new ();
      run.cancel = c.cancel;
      LovaneFileSaver *saver = lovane_file_saver_new (buffer, file ());
      lovane_file_saver_save_async (
          saver, G_PRIORITY_DEFAULT, run.cancellable,
          [] (goffset, goffset, gpointer data) {
            auto r = static_cast<Cancelling *> (data);
            // Cancelling from the progress report means that the save is already under way. A
            // later report may cancel again, which has no further effect; in the rows that should
            // succeed nothing happens here.
            if (r->cancel)
              g_cancellable_cancel (r->cancellable);
          },
          &run, NULL, saved_cb, &run.save);
      iterate_until (run.save.done);
      g_object_unref (saver);
      // Released only after the wait, because the progress callback uses it while the save is
      // running.
      g_object_unref (run.cancellable);
      // The buffer's implicit trailing newline is written.
      const std::string expected = c.cancel ? original : text + "\n";
      if (c.cancel)
        {
          EXPECT_FALSE (run.save.ok) << c.what;
          EXPECT_TRUE (g_error_matches (run.save.error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) << c.what;
          EXPECT_TRUE (gtk_text_buffer_get_modified (GTK_TEXT_BUFFER (buffer))) << c.what;
        }
      else
        EXPECT_TRUE (run.save.ok) << c.what << ": " << (run.save.error ? run.save.error->message : "");
      // There is no file to read or to test for being a link, so the remaining checks are skipped.
      if (c.kind == NEW && c.cancel)
        {
          EXPECT_FALSE (g_file_test (p.c_str (), G_FILE_TEST_EXISTS)) << c.what;
          continue;
        }
      // (Compared as a whole, named by their sizes: the text is long.)
      const std::string at_p = read_bytes (p);
      EXPECT_TRUE (at_p == expected) << c.what << ": " << at_p.size () << " bytes";
      if (c.kind == LINK || c.kind == RELATIVE_CHAIN)
        {
          // The real file is read by its own name as well. Had the save put a plain file in place
          // of the link, p would be right but this one would still hold the old text.
          EXPECT_TRUE (read_bytes (real) == expected) << c.what;
        }
      // Checked in both directions: links stay links, and plain or new files do not become links.
      EXPECT_EQ (g_file_test (p.c_str (), G_FILE_TEST_IS_SYMLINK), c.kind == LINK || c.kind == RELATIVE_CHAIN)
          << c.what;
    }
  // Nothing else was left behind: no temporary files, no backups.
  GDir *folder = g_dir_open (dir.c_str (), 0, NULL);
  ASSERT_NE (folder, nullptr);
  std::set<std::string> found;
  // The listing leaves out the entries for the folder itself and its parent, so the two sets can
  // be compared directly. A surplus name and a missing one both fail.
  while (const gchar *name = g_dir_read_name (folder))
    found.insert (name);
  g_dir_close (folder);
  EXPECT_EQ (found, left);
}

TEST_F (FileSaverTest, BackupKeepsThePreviousContents)
{
  std::string p = path ("backed.txt");
  write_bytes (p, "version one\n");
  set_location (p);
  set_text ("version two");
  Save result;
  save (result, "UTF-8", GTK_SOURCE_NEWLINE_TYPE_LF, GTK_SOURCE_COMPRESSION_TYPE_NONE,
      LOVANE_FILE_SAVER_FLAGS_CREATE_BACKUP);
  ASSERT_TRUE (result.ok) << (result.error ? result.error->message : "");
  EXPECT_EQ (read_bytes (p), "version two\n");
  // The backup takes the file's name with a tilde added and holds the bytes from before the save.
  EXPECT_EQ (read_bytes (p + "~"), "version one\n");

  // Through a symbolic link the file it leads to is saved, and backed up
  // beside it; the link stays a link.
  std::string real = path ("linked.txt"), link = path ("link.txt");
  write_bytes (real, "linked one\n");
  // A relative target, so the link has to be resolved from its own folder to find the file to
  // save.
  ASSERT_EQ (symlink ("linked.txt", link.c_str ()), 0);
  set_location (link);
  set_text ("linked two");
  Save linked;
  save (linked, "UTF-8", GTK_SOURCE_NEWLINE_TYPE_LF, GTK_SOURCE_COMPRESSION_TYPE_NONE,
      LOVANE_FILE_SAVER_FLAGS_CREATE_BACKUP);
  ASSERT_TRUE (linked.ok) << (linked.error ? linked.error->message : "");
  EXPECT_TRUE (g_file_test (link.c_str (), G_FILE_TEST_IS_SYMLINK));
  EXPECT_EQ (read_bytes (real), "linked two\n");
  EXPECT_EQ (read_bytes (real + "~"), "linked one\n");
  // A backup named after the link would mean that the link itself had been treated as the file.
  EXPECT_FALSE (g_file_test ((link + "~").c_str (), G_FILE_TEST_EXISTS));
}

TEST_F (FileSaverTest, InvalidCharactersRefuseTheSave)
{
  std::string p = path ("invalid.txt");
  write_bytes (p, "before\n");
  set_location (p);
  set_text ("abc");
  GtkTextIter start, end;
  // Offsets count characters and the end is exclusive: 1 to 2 marks just the "b" of "abc".
  gtk_text_buffer_get_iter_at_offset (GTK_TEXT_BUFFER (buffer), &start, 1);
  gtk_text_buffer_get_iter_at_offset (GTK_TEXT_BUFFER (buffer), &end, 2);
  _lovane_buffer_set_as_invalid_character (buffer, &start, &end);
  Save refused;
  // The default flags refuse the save before the target is changed, so the old contents are still
  // there below.
  save (refused);
  EXPECT_TRUE (
      g_error_matches (refused.error, LOVANE_FILE_SAVER_ERROR, LOVANE_FILE_SAVER_ERROR_INVALID_CHARS));
  EXPECT_STREQ (refused.error->message, "The buffer contains invalid characters.");
  EXPECT_EQ (read_bytes (p), "before\n");
  Save allowed;
  // With the flag the marked character is written like the others.
  save (allowed, "UTF-8", GTK_SOURCE_NEWLINE_TYPE_LF, GTK_SOURCE_COMPRESSION_TYPE_NONE,
      LOVANE_FILE_SAVER_FLAGS_IGNORE_INVALID_CHARS);
  EXPECT_TRUE (allowed.ok);
  EXPECT_EQ (read_bytes (p), "abc\n");
}

TEST_F (FileSaverTest, SettersAreRefusedDuringASave)
{
  std::string p = path ("busy.txt");
  set_location (p);
  set_text ("busy");
  LovaneFileSaver *saver = lovane_file_saver_new (buffer, file ());
  Save result;
  // The call returns with the save still pending, because the main loop has not run yet. The
  // setters below therefore meet a saver that is in use.
  lovane_file_saver_save_async (saver, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, saved_cb, &result);
  lovane_file_saver_set_newline_type (saver, GTK_SOURCE_NEWLINE_TYPE_CR);
  EXPECT_TRUE (logged ("saver->priv->task == NULL"));
  lovane_file_saver_set_flags (saver, LOVANE_FILE_SAVER_FLAGS_CREATE_BACKUP);
  EXPECT_TRUE (logged ("saver->priv->task == NULL"));
  iterate_until (result.done);
  EXPECT_TRUE (result.ok);
  // The refused setter left the default in place, and the file was written with that line end.
  EXPECT_EQ (lovane_file_saver_get_newline_type (saver), GTK_SOURCE_NEWLINE_TYPE_LF);
  EXPECT_EQ (read_bytes (p), "busy\n");
  // Idle again: the setter works.
  lovane_file_saver_set_newline_type (saver, GTK_SOURCE_NEWLINE_TYPE_CR);
  EXPECT_EQ (lovane_file_saver_get_newline_type (saver), GTK_SOURCE_NEWLINE_TYPE_CR);
  g_object_unref (saver);
}

TEST_F (FileSaverTest, MissingPiecesAndArgumentChecks)
{
  // A file without location.
  LovaneFileSaver *saver = lovane_file_saver_new (buffer, file ());
  // A missing location is reported when the saver is made, though the saver can still be used; it
  // is the save that fails.
  EXPECT_TRUE (logged ("the LovaneFile's location is NULL"));
  // Nothing has been loaded or saved, so the file has no recorded encoding and the saver falls
  // back to UTF-8.
  EXPECT_EQ (lovane_file_saver_get_encoding (saver), gtk_source_encoding_get_utf8 ());
  Save result;
  run (saver, result);
  EXPECT_FALSE (result.ok);
  // The callback runs with FALSE but no error, so code that shows a message after a failed save
  // has to allow for a null error.
  EXPECT_EQ (result.error, nullptr);
  g_object_unref (saver);
  // The buffer destroyed before the save.
  set_location (path ("never.txt"));
  saver = lovane_file_saver_new (buffer, file ());
  // The saver does not keep the buffer alive. This has to come after the saver is made, since it
  // is made from the buffer.
  g_clear_object (&buffer);
  Save gone;
  run (saver, gone);
  EXPECT_FALSE (gone.ok);
  EXPECT_EQ (gone.error, nullptr);
  // Without a buffer there is no text to write, and not even an empty file may appear.
  EXPECT_FALSE (g_file_test (path ("never.txt").c_str (), G_FILE_TEST_EXISTS));
  g_object_unref (saver);
  // A null saver is logged and gives a fixed fallback value, which is not the LF that a new saver
  // starts with.
  EXPECT_EQ (lovane_file_saver_get_newline_type (NULL), GTK_SOURCE_NEWLINE_TYPE_CR_LF);
  EXPECT_TRUE (logged ("LOVANE_IS_FILE_SAVER (saver)"));
}

TEST_F (FileSaverTest, UnwritableTargetReportsTheError)
{
  // The parent folder does not exist, and the saver is expected to report that and not to create
  // it.
  std::string folder = path ("no-such-folder") + "/file.txt";
  set_location (folder);
  set_text ("x");
  Save result;
  save (result);
  EXPECT_FALSE (result.ok);
  EXPECT_TRUE (g_error_matches (result.error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND))
      << (result.error ? result.error->message : "");
  // Still modified, so a save to another place can follow without losing the text.
  EXPECT_TRUE (gtk_text_buffer_get_modified (GTK_TEXT_BUFFER (buffer)));
}

// A small C source whose only non-ASCII letter is in a comment.
std::string
c_source ()
{
  std::string s = "/* Sorting of the records by key.\n"
                  " * Written by Ren\xc3\xa9"
                  "e for the records office. */\n"
                  "#include <stdlib.h>\n\n";
  // Adds a long stretch of plain ASCII, which leaves the two bytes of one accented letter as the
  // only sign of the encoding.
  for (int i = 0; i < 12; i++)
    s += "static int key" + std::to_string (i) + " (const void *a) { return *(const int *) a + "
         + std::to_string (i) + "; }\n";
  return s + "int main (void) { return 0; }\n";
}

// Files opened and saved unchanged keep their bytes: the loader records
// the encoding, line ends and byte-order mark it found, and whether the
// text ended with a line terminator.
TEST_F (FileSaverTest, UnchangedFilesKeepTheirBytes)
{
  // One row gives the bytes on disk and what the load must make of them: the text shown, the
  // recorded encoding and line end, and whether a byte-order mark was found. An empty text field
  // skips the comparison of the text.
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
  // These accents include characters outside ISO-8859-1, such as the euro sign and the check mark,
  // so the text cannot come from a single-byte Latin set.
  const std::string accents = "na\xc3\xafve caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                              "e \xc3\xa0 l'\xc5\x93uvre \xe2\x82\xac \xe2\x9c\x93";
  const std::string latin = "caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                            "e \xc3\xa0 volont\xc3\xa9";
  // The euro sign, oe and s with caron are in ISO-8859-15 but not in ISO-8859-1. Their bytes are
  // valid in both sets, which is why its row leaves the text open and holds only the bytes to
  // account.
  const std::string euro = "prix: 12 \xe2\x82\xac, \xc5\x93uvre \xc5\xa1";
  const std::string wide = "Hello w\xc3\xb6rld \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac";
  // Files without a line end are recorded as LF. A file that is only a terminator keeps it as
  // visible text, and the mark is never part of the text.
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
    { "no final newline", "one\ntwo", "one\ntwo", "UTF-8", LOVANE_NEWLINE_TYPE_LF, false },
    { "no newline at all", "one", "one", "UTF-8", LOVANE_NEWLINE_TYPE_LF, false },
    { "only a newline", "\n", "\n", "UTF-8", LOVANE_NEWLINE_TYPE_LF, false },
    { "two newlines", "\n\n", "\n", "UTF-8", LOVANE_NEWLINE_TYPE_LF, false },
    { "CR LF without final newline", "one\r\ntwo", "one\r\ntwo", "UTF-8", LOVANE_NEWLINE_TYPE_CR_LF, false },
    { "only a CR LF", "\r\n", "\r\n", "UTF-8", LOVANE_NEWLINE_TYPE_CR_LF, false },
  };
  int n = 0;
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      std::string p = path ("file" + std::to_string (++n) + ".txt");
      write_bytes (p, c.bytes);
      // Each file comes to a buffer as a new document does.
      gtk_source_buffer_set_implicit_trailing_newline (GTK_SOURCE_BUFFER (buffer), TRUE);
      // The failure has already been recorded by load. Saving now would write over the file from a
      // buffer that does not hold its contents.
      if (!load (p))
        continue;
      if (!c.text.empty ())
        {
          EXPECT_EQ (buffer_text (GTK_TEXT_BUFFER (buffer)), c.text);
        }
      const GtkSourceEncoding *encoding = lovane_file_get_encoding (file ());
      // Needed before the charset is read from it, and every loaded file must have an encoding
      // recorded, whichever it is.
      ASSERT_NE (encoding, nullptr);
      if (c.charset)
        {
          EXPECT_STREQ (gtk_source_encoding_get_charset (encoding), c.charset);
        }
      EXPECT_EQ (lovane_file_get_newline_type (file ()), c.newline);
      EXPECT_EQ (_lovane_file_get_bom (file ()), c.bom);
      if (!save_unchanged ())
        continue;
      // The central check: encoding, mark, line ends and final terminator all have to be restored
      // for the bytes to be equal.
      EXPECT_EQ (read_bytes (p), c.bytes);
      // The mark stays recorded after the save, so saving once more would write it again.
      EXPECT_EQ (_lovane_file_get_bom (file ()), c.bom);
    }
}

// Texts in other sets, damaged UTF-8 and damaged UTF-16, and paragraph
// separators, which end a line in the buffer: each one either
// loads and is saved back, unchanged, to the bytes it came from, or its
// load fails with an error; none is saved changed.  Where a text must
// open, it says so.
TEST_F (FileSaverTest, UnchangedOddFilesKeepTheirBytesOrDoNotLoad)
{
  // must_load is set only where a refusal would be wrong. In the other rows both outcomes are
  // accepted, so long as the file keeps its bytes.
  struct Case {
    const char *what;
    std::string bytes;
    bool must_load;
  };
  const std::string russian = "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, \xd0\xbc\xd0\xb8\xd1\x80! "
                              "\xd0\xad\xd1\x82\xd0\xbe \xd1\x82\xd0\xb5\xd0\xba\xd1\x81\xd1\x82.\n";
  const std::string greek = "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1 "
                            "\xce\xba\xcf\x8c\xcf\x83\xce\xbc\xce\xb5, \xce\xb1\xcf\x85\xcf\x84\xcf\x8c "
                            "\xce\xb5\xce\xaf\xce\xbd\xce\xb1\xce\xb9 "
                            "\xce\xba\xce\xb5\xce\xaf\xce\xbc\xce\xb5\xce\xbd\xce\xbf.\n";
  const std::string japanese
      = "\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf\xe4\xb8\x96\xe7\x95\x8c"
        "\xe3\x80\x82\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x96\x87\xe7\xab\xa0"
        "\xe3\x81\xa7\xe3\x81\x99\xe3\x80\x82\n";
  const std::string chinese = "\xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\x96\xe7\x95\x8c\xe3\x80\x82"
                              "\xe8\xbf\x99\xe6\x98\xaf\xe4\xb8\x80\xe6\xae\xb5\xe4\xb8\xad\xe6\x96\x87"
                              "\xe3\x80\x82\n";
  const std::string wide = "wide \xe2\x9c\x93 text\r\n";
  // Both are without a mark, since the byte order is named; the rows add the mark where they need
  // one. Their lengths are even, so one extra byte makes them odd.
  const std::string le = convert (wide, "UTF-16LE", "UTF-8"), be = convert (wide, "UTF-16BE", "UTF-8");
  // Bytes that include a zero are given with their length, or the string would end there. In
  // little-endian order 00 d8 is the unit D800, a high surrogate, and 00 dc is DC00, a low one;
  // neither is a character without its partner.
  Case cases[] = {
    { "five bytes the detector reads as a set of its own", std::string ("\x15\x41\xec\x2e\xd3", 5), false },
    { "windows-1252", "caf\xe9 na\xefve \x80 5, \x93quoted\x94\n", false },
    { "KOI8-R", convert (russian, "KOI8-R", "UTF-8"), false },
    { "windows-1251", convert (russian, "WINDOWS-1251", "UTF-8"), false },
    { "ISO-8859-7", convert (greek, "ISO-8859-7", "UTF-8"), false },
    { "Shift_JIS", convert (japanese + japanese, "SHIFT_JIS", "UTF-8"), false },
    { "EUC-JP", convert (japanese + japanese, "EUC-JP", "UTF-8"), false },
    { "GB18030", convert (chinese + chinese, "GB18030", "UTF-8"), false },
    { "ISO-2022-JP", convert (japanese, "ISO-2022-JP", "UTF-8"), false },
    { "UTF-8 with a stray continuation byte", "caf\xc3\xa9 \x80 ok\n", false },
    { "UTF-8 cut inside a character", "caf\xc3\xa9 caf\xc3", false },
    { "UTF-8 lines cut inside a character at the end", "c\xc3\xafve\nsecond line\n\xc8", false },
    { "UTF-8 with an overlong slash", "a\xc0\xaf b\n", false },
    { "UTF-8 of a surrogate", "a\xed\xa0\x80 b\n", false },
    { "UTF-8 byte-order mark before bad bytes",
        "\xef\xbb\xbf"
        "caf\xe9\n",
        false },
    { "UTF-8 byte-order mark alone", "\xef\xbb\xbf", true },
    { "UTF-16LE mark alone", "\xff\xfe", true },
    { "UTF-16BE mark alone", "\xfe\xff", true },
    { "UTF-16LE of odd length", "\xff\xfe" + le + "x", false },
    { "UTF-16BE of odd length", "\xfe\xff" + be + "x", false },
    { "UTF-16LE mark and one byte",
        "\xff\xfe"
        "a",
        false },
    { "UTF-16LE with a lone high surrogate", "\xff\xfe" + le + std::string ("\x00\xd8", 2) + le, false },
    { "UTF-16LE with a lone low surrogate", "\xff\xfe" + le + std::string ("\x00\xdc", 2) + le, false },
    { "UTF-16LE ending in a high surrogate", "\xff\xfe" + le + std::string ("\x3d\xd8", 2), false },
    { "UTF-16BE with a lone high surrogate", "\xfe\xff" + be + std::string ("\xd8\x00", 2) + be, false },
    { "UTF-16BE with swapped surrogates", "\xfe\xff" + be + std::string ("\xde\x00\xd8\x3d", 4), false },
    { "UTF-16LE without a mark", le + le, false },
    { "paragraph separators between lines", "one\xe2\x80\xa9two\nthree\n", true },
    { "a paragraph separator at the end", "one\xe2\x80\xa9", true },
    { "a paragraph separator before CR LF lines", "one\xe2\x80\xa9two\r\nthree\r\n", true },
  };
  int n = 0;
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      std::string p = path ("odd" + std::to_string (++n) + ".txt");
      write_bytes (p, c.bytes);
      gtk_source_buffer_set_implicit_trailing_newline (GTK_SOURCE_BUFFER (buffer), TRUE);
      set_location (p);
      // The load is written out here because the fixture's load counts every failure as a test
      // failure, and here a refusal is allowed.
      LovaneFileLoader *loader = lovane_file_loader_new (buffer, file ());
      Save loaded;
      lovane_file_loader_load_async (loader, G_PRIORITY_DEFAULT, NULL, NULL, NULL, NULL, loaded_cb, &loaded);
      iterate_until (loaded.done);
      g_object_unref (loader);
      if (c.must_load)
        {
          EXPECT_TRUE (loaded.ok) << (loaded.error ? loaded.error->message : "");
        }
      // A refused file is not saved at all. The error must be set and have a message, since that
      // is all the user gets to see.
      if (!loaded.ok)
        {
          // A refusal says why.
          ASSERT_NE (loaded.error, nullptr);
          EXPECT_NE (loaded.error->message[0], '\0');
          EXPECT_EQ (read_bytes (p), c.bytes);
          continue;
        }
      if (!save_unchanged ())
        continue;
      const GtkSourceEncoding *encoding = lovane_file_get_encoding (file ());
      // On failure the recorded encoding is printed too, because a wrong guess by the detector
      // would be the likely cause of changed bytes. It is guarded against null for that message.
      EXPECT_EQ (read_bytes (p), c.bytes)
          << "recorded as " << (encoding ? gtk_source_encoding_get_charset (encoding) : "nothing");
    }
}

// An empty file is an empty UTF-8 text: it opens and is saved empty.
TEST_F (FileSaverTest, EmptyFilesOpenAndSaveEmpty)
{
  for (bool implicit_newline : { true, false })
    {
      SCOPED_TRACE (implicit_newline);
      std::string p = path (implicit_newline ? "empty1.txt" : "empty2.txt");
      write_bytes (p, "");
      // With the flag on, a save normally adds a line end; the empty file must stay at zero bytes
      // all the same.
      gtk_source_buffer_set_implicit_trailing_newline (GTK_SOURCE_BUFFER (buffer), implicit_newline);
      ASSERT_TRUE (load (p));
      EXPECT_EQ (buffer_text (GTK_TEXT_BUFFER (buffer)), "");
      ASSERT_NE (lovane_file_get_encoding (file ()), nullptr);
      // With no bytes to judge by, the encoding still has to be settled, because the save that
      // follows uses what was recorded.
      EXPECT_STREQ (gtk_source_encoding_get_charset (lovane_file_get_encoding (file ())), "UTF-8");
      ASSERT_TRUE (save_unchanged ());
      EXPECT_EQ (read_bytes (p), "");
    }
}

TEST_F (FileSaverTest, ByteOrderMarkOnlyInAUnicodeEncoding)
{
  std::string p = path ("marked.txt");
  write_bytes (p, "\xef\xbb\xbf"
                  "caf\xc3\xa9\n");
  // The mark is recorded with the file and does not show in the text, so the buffer holds just the
  // four letters.
  ASSERT_TRUE (load (p));
  EXPECT_EQ (buffer_text (GTK_TEXT_BUFFER (buffer)), "caf\xc3\xa9");
  Save result;
  // The encoding is changed away from Unicode while a mark is still on record. ISO-8859-1 has no
  // way to write the mark, so it has to be left out and the accented letter becomes the single
  // byte e9.
  save (result, "ISO-8859-1");
  ASSERT_TRUE (result.ok) << (result.error ? result.error->message : "");
  EXPECT_EQ (read_bytes (p), "caf\xe9\n");
  // The record follows what is now on disk: once saved without a mark, the file no longer counts
  // as having one.
  EXPECT_FALSE (_lovane_file_get_bom (file ()));
}

} // namespace
