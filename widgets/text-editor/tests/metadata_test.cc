// Document metadata and the process-wide metadata store.
#include "test-support.h"
#include "main-loop.h"

#include <libxml/parser.h>

namespace {

using namespace xebrant_testing;

class MetadataTest : public Test {
protected:
  std::string store;

  void
  SetUp () override
  {
    Test::SetUp ();
    store = environment ()->root + "/home/.local/share/lovane-test/" + dir.substr (dir.rfind ('/') + 1)
            + "/metadata.xml";
  }
  void
  TearDown () override
  {
    lovane_metadata_manager_shutdown ();
    Test::TearDown ();
  }

  // A file at a location GIO has no metadata attributes for.
  LovaneFile *
  file_at (const std::string &name)
  {
    LovaneFile *file = lovane_file_new ();
    GFile *location = location_of (path (name));
    lovane_file_set_location (file, location);
    g_object_unref (location);
    _lovane_file_metadata_set_use_gvfs_metadata (lovane_file_get_file_metadata (file), FALSE);
    return file;
  }

  std::string
  get (LovaneFile *file, const char *key)
  {
    gchar *v = lovane_file_metadata_get (lovane_file_get_file_metadata (file), key);
    std::string s = v ? v : "<none>";
    g_free (v);
    return s;
  }

  int
  count (const std::string &text, const std::string &needle)
  {
    int n = 0;
    for (size_t at = text.find (needle); at != std::string::npos; at = text.find (needle, at + 1))
      n++;
    return n;
  }
};

TEST_F (MetadataTest, PairsGoThroughTheStoreFile)
{
  lovane_metadata_manager_init (store.c_str ());
  LovaneFile *file = file_at ("doc.txt");
  LovaneFileMetadata *metadata = lovane_file_get_file_metadata (file);
  lovane_file_metadata_set (metadata, "a", "1");
  lovane_file_metadata_set (metadata, "b", NULL);
  lovane_file_metadata_set (metadata, "quote", "<&\">");
  GError *error = NULL;
  EXPECT_TRUE (lovane_file_metadata_save (metadata, NULL, &error));
  EXPECT_EQ (error, nullptr);
  lovane_metadata_manager_shutdown ();
  std::string xml = read_bytes (store);
  EXPECT_EQ (count (xml, "<entry "), 2) << xml;
  EXPECT_NE (xml.find ("key=\"a\" value=\"1\""), std::string::npos) << xml;

  lovane_metadata_manager_init (store.c_str ());
  LovaneFile *again = file_at ("doc.txt");
  EXPECT_TRUE (lovane_file_metadata_load (lovane_file_get_file_metadata (again), NULL, NULL));
  EXPECT_EQ (get (again, "a"), "1");
  EXPECT_EQ (get (again, "b"), "<none>");
  EXPECT_EQ (get (again, "quote"), "<&\">");
  // Unsetting a key removes it from the store.
  lovane_file_metadata_set (lovane_file_get_file_metadata (again), "a", NULL);
  EXPECT_TRUE (lovane_file_metadata_save (lovane_file_get_file_metadata (again), NULL, NULL));
  lovane_metadata_manager_shutdown ();
  xml = read_bytes (store);
  EXPECT_EQ (count (xml, "key=\"a\""), 0) << xml;
  g_object_unref (again);
  g_object_unref (file);
}

TEST_F (MetadataTest, NotSupportedFallsBackWithOneWarning)
{
  lovane_metadata_manager_init (store.c_str ());
  // GIO answers "not supported" for every operation on an unknown scheme.
  GFile *location = g_file_new_for_uri ("nosuchscheme:///doc");
  LovaneFile *a = lovane_file_new ();
  LovaneFile *b = lovane_file_new ();
  lovane_file_set_location (a, location);
  lovane_file_set_location (b, location);
  LovaneFileMetadata *ma = lovane_file_get_file_metadata (a);
  lovane_file_metadata_set (ma, "k", "v");
  GError *error = NULL;
  EXPECT_TRUE (lovane_file_metadata_save (ma, NULL, &error));
  EXPECT_EQ (error, nullptr);
  EXPECT_TRUE (logged ("GVfs metadata is not supported."));
  EXPECT_TRUE (lovane_file_metadata_load (lovane_file_get_file_metadata (b), NULL, &error));
  EXPECT_EQ (error, nullptr);
  EXPECT_FALSE (logged ("GVfs metadata is not supported."));
  EXPECT_EQ (get (b, "k"), "v");
  // The asynchronous forms give the same answers.
  LovaneFile *c = lovane_file_new ();
  lovane_file_set_location (c, location);
  bool done = false;
  gboolean ok = FALSE;
  struct Ctx {
    bool *done;
    gboolean *ok;
  } ctx = { &done, &ok };
  lovane_file_metadata_load_async (
      lovane_file_get_file_metadata (c), G_PRIORITY_DEFAULT, NULL,
      [] (GObject *s, GAsyncResult *r, gpointer d) {
        Ctx *x = static_cast<Ctx *> (d);
        *x->ok = lovane_file_metadata_load_finish (LOVANE_FILE_METADATA (s), r, NULL);
        *x->done = true;
      },
      &ctx);
  iterate_until (done);
  EXPECT_TRUE (ok);
  EXPECT_EQ (get (c, "k"), "v");
  g_object_unref (c);
  g_object_unref (a);
  g_object_unref (b);
  g_object_unref (location);
}

TEST_F (MetadataTest, DelayedSaveWritesOnceAndForgetsTheOldest)
{
  lovane_metadata_manager_init (store.c_str ());
  std::vector<LovaneFile *> files;
  for (int i = 0; i < 51; i++)
    {
      LovaneFile *file = file_at ("doc" + std::to_string (i));
      LovaneFileMetadata *m = lovane_file_get_file_metadata (file);
      lovane_file_metadata_set (m, "n", std::to_string (i).c_str ());
      EXPECT_TRUE (lovane_file_metadata_save (m, NULL, NULL));
      files.push_back (file);
      // Distinct access times.
      g_usleep (2000);
    }
  // Nothing is written before the timer fires.
  EXPECT_FALSE (g_file_test (store.c_str (), G_FILE_TEST_EXISTS));
  ASSERT_TRUE (test_support::run_until ([this] { return g_file_test (store.c_str (), G_FILE_TEST_EXISTS); }));
  std::string xml = read_bytes (store);
  EXPECT_EQ (count (xml, "<document "), 50);
  gchar *first_uri = g_filename_to_uri (path ("doc0").c_str (), NULL, NULL);
  gchar *last_uri = g_filename_to_uri (path ("doc50").c_str (), NULL, NULL);
  EXPECT_EQ (xml.find (std::string ("\"") + first_uri + "\""), std::string::npos);
  EXPECT_NE (xml.find (std::string ("\"") + last_uri + "\""), std::string::npos);
  g_free (first_uri);
  g_free (last_uri);
  for (LovaneFile *f : files)
    g_object_unref (f);
}

TEST_F (MetadataTest, ShutdownWritesAPendingSave)
{
  lovane_metadata_manager_init (store.c_str ());
  LovaneFile *file = file_at ("pending.txt");
  lovane_file_metadata_set (lovane_file_get_file_metadata (file), "x", "y");
  lovane_file_metadata_save (lovane_file_get_file_metadata (file), NULL, NULL);
  EXPECT_FALSE (g_file_test (store.c_str (), G_FILE_TEST_EXISTS));
  lovane_metadata_manager_shutdown ();
  EXPECT_NE (read_bytes (store).find ("value=\"y\""), std::string::npos);
  g_object_unref (file);
}

TEST_F (MetadataTest, ImmediateSaveWritesAtOnce)
{
  lovane_metadata_manager_init (store.c_str ());
  LovaneFile *file = file_at ("now.txt");
  LovaneFileMetadata *m = lovane_file_get_file_metadata (file);
  lovane_file_metadata_set (m, "x", "1");
  lovane_file_metadata_save (m, NULL, NULL);
  EXPECT_FALSE (g_file_test (store.c_str (), G_FILE_TEST_EXISTS));
  // Switching it on writes the pending save.
  _lovane_metadata_manager_set_immediate_save (TRUE);
  EXPECT_NE (read_bytes (store).find ("value=\"1\""), std::string::npos);
  lovane_file_metadata_set (m, "x", "2");
  lovane_file_metadata_save (m, NULL, NULL);
  EXPECT_NE (read_bytes (store).find ("value=\"2\""), std::string::npos);
  g_object_unref (file);
}

TEST_F (MetadataTest, DamagedStoreFiles)
{
  struct Case {
    const char *what;
    std::string contents;
    const char *message;
  } cases[] = {
    { "wrong root", "<?xml version=\"1.0\"?>\n<other/>\n", "File 'metadata.xml' is of the wrong type" },
    { "empty", "", "The metadata file 'metadata.xml' is empty" },
    { "broken", "<metadata><document uri=", nullptr },
    { "hostile",
        "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY e SYSTEM "
        "\"file:///etc/passwd\">]><metadata><document uri=\"&e;\" "
        "atime=\"0x10\"><entry key=\"k\" value=\"&e;\"/></document>"
        "<document atime=\"1\"/><entry key=\"stray\" value=\"v\"/></metadata>",
        nullptr },
  };
  for (const Case &c : cases)
    {
      gchar *folder = g_path_get_dirname (store.c_str ());
      g_mkdir_with_parents (folder, 0700);
      g_free (folder);
      write_bytes (store, c.contents);
      lovane_metadata_manager_init (store.c_str ());
      LovaneFile *file = file_at ("damaged.txt");
      EXPECT_FALSE (lovane_file_metadata_load (lovane_file_get_file_metadata (file), NULL, NULL)) << c.what;
      if (c.message)
        {
          EXPECT_TRUE (logged (c.message)) << c.what;
        }
      // The next save replaces the file with a sound one.
      lovane_file_metadata_set (lovane_file_get_file_metadata (file), "k", "v");
      lovane_file_metadata_save (lovane_file_get_file_metadata (file), NULL, NULL);
      lovane_metadata_manager_shutdown ();
      std::string xml = read_bytes (store);
      EXPECT_NE (xml.find ("<metadata>"), std::string::npos) << c.what;
      EXPECT_NE (xml.find ("key=\"k\" value=\"v\""), std::string::npos) << c.what;
      EXPECT_EQ (xml.find ("root:"), std::string::npos) << c.what;
      g_object_unref (file);
    }
}

TEST_F (MetadataTest, NoPathKeepsPairsInMemoryOnly)
{
  lovane_metadata_manager_init (NULL);
  LovaneFile *file = file_at ("mem.txt");
  LovaneFileMetadata *m = lovane_file_get_file_metadata (file);
  lovane_file_metadata_set (m, "k", "v");
  EXPECT_TRUE (lovane_file_metadata_save (m, NULL, NULL));
  EXPECT_FALSE (lovane_file_metadata_load (m, NULL, NULL));
  EXPECT_EQ (get (file, "k"), "v");
  lovane_file_metadata_set (m, "", "v");
  EXPECT_TRUE (logged ("key != NULL && key[0] != '\\0'"));
  g_object_unref (file);
}

TEST_F (MetadataTest, FileWithoutLocationLoadsNothing)
{
  LovaneFile *file = lovane_file_new ();
  LovaneFileMetadata *m = lovane_file_get_file_metadata (file);
  EXPECT_EQ (lovane_file_metadata_get_file (m), file);
  EXPECT_FALSE (lovane_file_metadata_load (m, NULL, NULL));
  EXPECT_FALSE (lovane_file_metadata_save (m, NULL, NULL));
  g_object_unref (file);
}

} // namespace
