// Disc fingerprints of VIDEO_TS directories made in a temporary folder,
// checked against the digest of the disc text computed here, and the
// disc-identification service's answers from an HTTP peer on loopback.
#include "lowarth-private.h"

#include <json-glib/json-glib.h>

#include <gtest/gtest.h>

#include "test-http.h"
#include "test-tls.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

using test_support::HttpPeer;
using test_support::LogCapture;
using test_support::run_until;

// The fingerprint of TEXT, computed independently of the library.
std::string
expected_fingerprint (const std::string &text)
{
  gchar *hex = g_compute_checksum_for_string (G_CHECKSUM_MD5, text.c_str (), -1);
  std::string h = hex;
  g_free (hex);
  for (auto &c : h)
    c = g_ascii_toupper (c);
  // 32 hexadecimal digits cut at 8, 4, 4, 4 and 12. "abc" gives
  // 90015098-3CD2-4FB0-D696-3F7D28E17F72.
  return h.substr (0, 8) + "-" + h.substr (8, 4) + "-" + h.substr (12, 4) + "-" + h.substr (16, 4) + "-"
         + h.substr (20, 12);
}

// A temporary folder holding one directory of files, removed again by the destructor. The public
// file member is what the look-ups are started on; the object owns it and the path.
class Disc {
public:
  // FOLDER is the name of the VIDEO_TS directory; FILES the entries with
  // their sizes, made as sparse files.
  Disc (const char *folder, std::vector<std::pair<std::string, off_t>> files)
  {
    root = g_dir_make_tmp ("disc-XXXXXX", nullptr);
    std::string dir = std::string (root) + "/" + folder;
    g_mkdir (dir.c_str (), 0700);
    for (const auto &[name, size] : files)
      {
        int fd = open ((dir + "/" + name).c_str (), O_CREAT | O_WRONLY, 0600);
        // Extends the empty file to the wanted size without writing data, so even a file of
        // 5,000,000,000 bytes takes next to no space where sparse files are supported.
        EXPECT_EQ (ftruncate (fd, size), 0);
        close (fd);
      }
    file = g_file_new_for_path (root);
  }
  ~Disc ()
  {
    g_object_unref (file);
    std::string command = std::string ("rm -rf '") + root + "'";
    EXPECT_EQ (system (command.c_str ()), 0);
    g_free (root);
  }
  gchar *root;
  GFile *file;
};

// Runs the asynchronous look-up to its end and returns like the synchronous form, so that tests
// can compare the two directly.
char *
gtin_async (GFile *file, GError **error)
{
  struct R {
    bool done = false;
    char *value = nullptr;
    GError *error = nullptr;
  } r;
  lowarth_get_gtin_file (
      file, nullptr,
      [] (GObject *source, GAsyncResult *res, gpointer data) {
        auto *r = static_cast<R *> (data);
        r->value = lowarth_get_gtin_file_finish (G_FILE (source), res, &r->error);
        r->done = true;
      },
      &r);
  // The callback writes into r, which lives in this frame, so the main loop has to run here until
  // it has been called.
  EXPECT_TRUE (run_until ([&] { return r.done; }));
  // Passing the error on also covers callers that gave no place for it: g_propagate_error() then
  // frees it.
  if (r.error != nullptr)
    g_propagate_error (error, r.error);
  return r.value;
}

// The expected disc text, in sorted order and upper case, for every case below that holds these
// two files, however they are named or listed.
const std::string two_files = ":/VIDEO_TS/VIDEO_TS.IFO:12288:/VIDEO_TS/VTS_01_0.IFO:16384";

// One directory layout and the disc text it must produce. The fingerprint is not listed, since the
// test derives it from the text.
struct DiscCase {
  const char *name;
  const char *folder;
  std::vector<std::pair<std::string, off_t>> files;
  std::string text;
};

// Lets a failing test show the case's name in place of the raw bytes of the struct.
void
PrintTo (const DiscCase &c, std::ostream *os)
{
  *os << c.name;
}

class Fingerprints : public ::testing::TestWithParam<DiscCase> {};

// Checks each layout four ways: the fingerprint and the plain text, each from the synchronous and
// the asynchronous form.
TEST_P (Fingerprints, SyncAndAsyncGiveTheDigestOfTheDiscText)
{
  const DiscCase &c = GetParam ();
  Disc disc (c.folder, c.files);
  GError *error = nullptr;
  char *sync = lowarth_get_gtin_file_sync (disc.file, &error);
  ASSERT_EQ (error, nullptr) << error->message;
  EXPECT_EQ (sync, expected_fingerprint (c.text));
  char *async = gtin_async (disc.file, &error);
  ASSERT_EQ (error, nullptr) << error->message;
  EXPECT_STREQ (async, sync);
  g_free (sync);
  g_free (async);

  // Set on the directory only. The synchronous form reads it there, and the asynchronous one has
  // to carry it over to its task, so both paths of the flag are covered.
  g_object_set_data (G_OBJECT (disc.file), "wants-file-list", GINT_TO_POINTER (1));
  char *text = lowarth_get_gtin_file_sync (disc.file, nullptr);
  EXPECT_EQ (text, c.text);
  g_free (text);
  text = gtin_async (disc.file, nullptr);
  EXPECT_EQ (text, c.text);
  g_free (text);
}

// Makes 25 entries, more than the ten the library asks for at a time. Sizes differ from file to
// file (VTS_03_0.IFO has 4099 bytes), so a lost, repeated or mixed-up entry changes the text.
std::vector<std::pair<std::string, off_t>>
many_files ()
{
  std::vector<std::pair<std::string, off_t>> files = { { "VIDEO_TS.IFO", 2048 } };
  for (int i = 1; i <= 24; i++)
    {
      gchar *name = g_strdup_printf ("VTS_%02d_0.IFO", i);
      files.push_back ({ name, 4096 + i });
      g_free (name);
    }
  return files;
}

// Must stay in step with many_files(). The two-digit numbers make byte order equal numeric order,
// and VIDEO_TS.IFO sorts before the VTS names because "I" comes before "T".
std::string
many_text ()
{
  std::string text = ":/VIDEO_TS/VIDEO_TS.IFO:2048";
  for (int i = 1; i <= 24; i++)
    {
      gchar *part = g_strdup_printf (":/VIDEO_TS/VTS_%02d_0.IFO:%d", i, 4096 + i);
      text += part;
      g_free (part);
    }
  return text;
}

// The cases cover sorting, upper-casing of names, the lower-case folder, a size above the 32-bit
// limit of 4,294,967,295, and a listing that spans several batches.
INSTANTIATE_TEST_SUITE_P (Discs, Fingerprints,
    ::testing::Values (DiscCase{ "upper_case", "VIDEO_TS",
                           { { "VTS_01_0.IFO", 16384 }, { "VIDEO_TS.IFO", 12288 } }, two_files },
        DiscCase{ "lower_case_names", "VIDEO_TS", { { "vts_01_0.ifo", 16384 }, { "Video_Ts.Ifo", 12288 } },
            two_files },
        DiscCase{ "lower_case_folder", "video_ts", { { "video_ts.ifo", 12288 }, { "vts_01_0.ifo", 16384 } },
            two_files },
        DiscCase{ "large_file", "VIDEO_TS", { { "VIDEO_TS.IFO", 12288 }, { "VTS_01_1.VOB", 5000000000 } },
            ":/VIDEO_TS/VIDEO_TS.IFO:12288:/VIDEO_TS/VTS_01_1.VOB:5000000000" },
        DiscCase{ "more_than_one_batch", "VIDEO_TS", many_files (), many_text () }),
    [] (const auto &info) { return std::string (info.param.name); });

TEST (DiscFingerprint, HashOfAText)
{
  char *hash = generate_hash (two_files.c_str (), -1);
  EXPECT_EQ (hash, expected_fingerprint (two_files));
  g_free (hash);
  // An explicit length must stop the hash before the end of the string, so only "abc" counts.
  hash = generate_hash ("abcdef", 3);
  EXPECT_EQ (hash, expected_fingerprint ("abc"));
  g_free (hash);
}

// Both forms fail on a folder without a DVD, but differently: the synchronous one checks the
// content type first and names the folder, while the asynchronous one reports the failed listing.
TEST (DiscFingerprint, FolderWithoutDvdIsRefused)
{
  Disc disc ("DATA", { { "README", 10 } });
  GError *error = nullptr;
  EXPECT_EQ (lowarth_get_gtin_file_sync (disc.file, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA));
  EXPECT_EQ (error->message, std::string ("'") + disc.root + "' does not contain a DVD image");
  g_clear_error (&error);
  // The asynchronous form finds no VIDEO_TS either way.
  EXPECT_EQ (gtin_async (disc.file, &error), nullptr);
  // Only the presence of an error is checked, as its code and wording come from GIO's second
  // attempt, on "video_ts".
  EXPECT_NE (error, nullptr);
  g_clear_error (&error);
}

/* ---- Titles ---- */

class Titles : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    peer = std::make_unique<HttpPeer> ();
    // The library's settings outlive a test, so each one points them at its own new peer. Title
    // look-ups use only the first host; the others get a port that no test here contacts.
    lowarth_set_peers (peer->host ().c_str (), "localhost", 1, "localhost:1", nullptr);
  }
  std::unique_ptr<HttpPeer> peer;
};

TEST_F (Titles, TitleOfAFingerprint)
{
  // The additional member shows that whatever stands beside the title is ignored.
  peer->answer (200, "{\"title\":\"The Film\",\"gtin\":\"x\"}");
  GError *error = nullptr;
  char *title = lowarth_get_title_for_gtin ("0A1B-2C", &error);
  EXPECT_STREQ (title, "The Film");
  EXPECT_EQ (error, nullptr);
  g_free (title);
  ASSERT_EQ (peer->requests.size (), 1u);
  EXPECT_EQ (peer->requests[0].method, "GET");
  EXPECT_EQ (peer->requests[0].path, "/v1/0A1B-2C/");
}

// Reserved characters must not split the path or start a query, which would make the service see
// another fingerprint.
TEST_F (Titles, FingerprintIsEscapedIntoThePath)
{
  peer->answer (200, "{}");
  char *title = lowarth_get_title_for_gtin ("x/y?z#w &v", nullptr);
  EXPECT_EQ (title, nullptr);
  ASSERT_EQ (peer->requests.size (), 1u);
  // The peer hands over the path decoded: "?" and "#" arrived inside it.
  EXPECT_EQ (peer->requests[0].path, "/v1/x/y?z#w &v/");
  EXPECT_EQ (peer->requests[0].query, "");
}

// An answer that yields no title; error tells whether the look-up must also set a GError.
struct TitleCase {
  const char *name;
  guint status;
  const char *body;
  bool error;
};

void
PrintTo (const TitleCase &c, std::ostream *os)
{
  *os << c.name;
}

class TitleAnswers : public Titles, public ::testing::WithParamInterface<TitleCase> {};

TEST_P (TitleAnswers, UnknownOrUnreadableAnswersGiveNoTitle)
{
  peer->answer (GetParam ().status, GetParam ().body);
  GError *error = nullptr;
  EXPECT_EQ (lowarth_get_title_for_gtin ("AB", &error), nullptr);
  EXPECT_EQ (error != nullptr, GetParam ().error);
  if (error)
    {
      // Holds for the nesting check as well as for the parser's own failures, because the library
      // reports both in this domain.
      EXPECT_EQ (error->domain, JSON_PARSER_ERROR);
    }
  g_clear_error (&error);
}

// Nested far deeper than any answer: refused before the parser (which
// would run out of stack on it) sees it.
const std::string deep_answer = std::string (200000, '[') + std::string (200000, ']');

// "not_loaded" carries a readable title under status 500, which proves that the status is checked
// before the body. "unknown_disc" and "no_title" are valid outcomes and so expect no error.
INSTANTIATE_TEST_SUITE_P (Answers, TitleAnswers,
    ::testing::Values (TitleCase{ "unknown_disc", 200, "404", false },
        TitleCase{ "no_title", 200, "{}", false }, TitleCase{ "not_json", 200, "<html>", true },
        TitleCase{ "not_loaded", 500, "{\"title\":\"x\"}", false },
        TitleCase{ "nested_too_deep", 200, deep_answer.c_str (), true }),
    [] (const auto &info) { return std::string (info.param.name); });

TEST_F (Titles, UnreachableServiceGivesNoTitleAndNoError)
{
  // Replaces the peer from SetUp() with a port on which nothing is expected to listen, so the
  // connection itself fails.
  lowarth_set_peers ("localhost:1", "localhost", 1, "localhost:1", nullptr);
  GError *error = nullptr;
  EXPECT_EQ (lowarth_get_title_for_gtin ("AB", &error), nullptr);
  EXPECT_EQ (error, nullptr);
}

// Follows a whole look-up from directory to title in both forms.
TEST_F (Titles, TitleOfADiscSyncAndAsync)
{
  Disc disc ("VIDEO_TS", { { "VIDEO_TS.IFO", 12288 }, { "VTS_01_0.IFO", 16384 } });
  peer->answer (200, "{\"title\":\"Disc Title\"}");
  GError *error = nullptr;
  char *title = lowarth_get_title_sync (disc.file, &error);
  EXPECT_STREQ (title, "Disc Title");
  g_free (title);
  struct R {
    bool done = false;
    char *title = nullptr;
    GError *error = nullptr;
  } r;
  lowarth_get_title_file (
      disc.file, nullptr,
      [] (GObject *source, GAsyncResult *res, gpointer data) {
        auto *r = static_cast<R *> (data);
        r->title = lowarth_get_title_file_finish (G_FILE (source), res, &r->error);
        r->done = true;
      },
      &r);
  // An assertion that ends the test, because the checks below mean nothing unless the callback has
  // filled r.
  ASSERT_TRUE (run_until ([&] { return r.done; }));
  EXPECT_STREQ (r.title, "Disc Title");
  EXPECT_EQ (r.error, nullptr);
  g_free (r.title);
  // One request from each form, and both must ask for the same fingerprint, that of the two-file
  // text.
  ASSERT_EQ (peer->requests.size (), 2u);
  for (const auto &req : peer->requests)
    EXPECT_EQ (req.path, "/v1/" + expected_fingerprint (two_files) + "/");
}

TEST_F (Titles, FinishRefusesAResultOfAnotherOperation)
{
  Disc disc ("VIDEO_TS", { { "VIDEO_TS.IFO", 1 } });
  struct R {
    bool done = false;
    char *value = nullptr;
  } r;
  LogCapture log (nullptr);
  lowarth_get_gtin_file (
      disc.file, nullptr,
      [] (GObject *source, GAsyncResult *res, gpointer data) {
        auto *r = static_cast<R *> (data);
        // The finish function of the other operation, on purpose. The source object matches, so
        // only the task's tag can give the mismatch away; the result must be NULL and the warning
        // must name the expected start function.
        r->value = lowarth_get_title_file_finish (G_FILE (source), res, nullptr);
        r->done = true;
      },
      &r);
  ASSERT_TRUE (run_until ([&] { return r.done; }));
  EXPECT_EQ (r.value, nullptr);
  EXPECT_TRUE (log.has ("g_simple_async_result_get_source_tag (simple) == lowarth_get_title_file"));
}

} // namespace
