// Parameters and attachments of stored objects, and the files of
// attachments below the blob directory, on each database.
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <xevostra/lostrave_blob.h>
#include <xevostra/lostrave_object.h>

#include "lostrave_core_dbobject.h"
#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
using Strings = std::vector<std::string>;

// A name/value pair of text, released with the guard.
struct Pair {
  LostraveObjectParameter p = {};
  Pair (const char *name, const char *text)
  {
    p.name = name;
    g_value_init (&p.value, G_TYPE_STRING);
    g_value_set_string (&p.value, text);
  }
  ~Pair ()
  {
    g_value_unset (&p.value);
  }
};

bool
set_parameter (LostraveObject *o, const char *domain, const char *name, const char *text)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, text);
  gboolean done = lostrave_object_set_parameter (o, domain, name, &v);
  g_value_unset (&v);
  return done;
}

std::string
parameter (LostraveObject *o, const char *domain, const char *name)
{
  const gchar *v = lostrave_object_get_parameter (o, domain, name);
  return v != nullptr ? v : "<none>";
}

class Attached : public ProviderTest {
protected:
  void
  SetUp () override
  {
    load_schema_types ("pa", R"(<type name="pa_note" table="pa_note">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name"/>
</type>)");
    open_repository ({ "pa_note", "record_extension", "blobs", "lokanter", "lostrave_workspace", "quota" },
        { "pa_note", "lostrave_parameter", "lostrave_attachment" });
    if (IsSkipped () || HasFatalFailure ())
      return;
    blobdir = make_temp_dir ("blobs");
    lostrave_config_set_blobdir (lorq->priv->config, blobdir.c_str ());
    ASSERT_TRUE (lostrave_config_create_blobdir (lorq->priv->config));
    note = lostrave_object_new (lorq, "pa_note", nullptr);
    g_object_set (note, "name", "n", NULL);
    ASSERT_TRUE (lostrave_object_create (note)) << lorq->error_text;
  }
  void
  TearDown () override
  {
    g_clear_object (&note);
    ProviderTest::TearDown ();
  }
  std::string
  message () const
  {
    return lorq->error_text != nullptr ? lorq->error_text : "";
  }
  LostraveObject *note = nullptr;
  std::string blobdir;
};

TEST_P (Attached, ParametersAreStoredOncePerNameAndCachedPerDomain)
{
  EXPECT_EQ (parameter (note, "ui", "colour"), "<none>");
  ASSERT_TRUE (set_parameter (note, "ui", "colour", "red")) << message ();
  EXPECT_EQ (parameter (note, "ui", "colour"), "red");
  // A second value for the same name updates the one record.
  ASSERT_TRUE (set_parameter (note, "ui", "colour", "blue")) << message ();
  EXPECT_EQ (query ("SELECT value FROM record_extension WHERE name = 'colour'"), Strings ({ "blue" }));
  EXPECT_EQ (parameter (note, "ui", "colour"), "blue");

  // The domain is read once: a change behind the object's back is not seen.
  query ("UPDATE record_extension SET value = 'green' WHERE name = 'colour'");
  EXPECT_EQ (parameter (note, "ui", "colour"), "blue");
  // Another object reads the domain anew.
  LostraveObject *again = lostrave_object_new (lorq, "pa_note", nullptr);
  ASSERT_TRUE (lostrave_object_get_by_guid (again, guid_of (note).c_str ()));
  EXPECT_EQ (parameter (again, "ui", "colour"), "green");
  g_object_unref (again);

  // Domains are apart.
  ASSERT_TRUE (set_parameter (note, "sync", "colour", "x"));
  EXPECT_EQ (parameter (note, "ui", "colour"), "blue");
  EXPECT_EQ (parameter (note, "sync", "colour"), "x");

  LostraveObject **ui = lostrave_object_list_parameters (note, "ui");
  EXPECT_EQ (count_of (ui), 1u);
  free_objects (ui);
  LostraveObject **all = lostrave_object_list_parameters (note, nullptr);
  EXPECT_EQ (count_of (all), 2u);
  free_objects (all);
  EXPECT_TRUE (lostrave_object_has_parameters (note));
  EXPECT_TRUE (lostrave_object_has_dependents (note));
}

TEST_P (Attached, TheEmptyTextDeletesAParameter)
{
  ASSERT_TRUE (set_parameter (note, "ui", "size", "12"));
  ASSERT_TRUE (set_parameter (note, "ui", "size", "")) << message ();
  EXPECT_EQ (parameter (note, "ui", "size"), "<none>");
  EXPECT_EQ (query ("SELECT value FROM record_extension WHERE name = 'size' AND metadata_deleted = FALSE"),
      Strings ());

  EXPECT_FALSE (set_parameter (note, "ui", "size", ""));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_NOT_EXISTS);
}

TEST_P (Attached, ParametersNeedAStoredObject)
{
  LostraveObject *fresh = lostrave_object_new (lorq, "pa_note", nullptr);
  {
    LibraryLog log;
    EXPECT_FALSE (set_parameter (fresh, "ui", "a", "b"));
    EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INVALID_PROPERTY_VALUE);
    EXPECT_NE (message ().find (" Guid property is NULL for pa_note. "), std::string::npos) << message ();
    EXPECT_TRUE (log.any_at (G_LOG_LEVEL_WARNING));
  }
  {
    LibraryLog log;
    EXPECT_EQ (lostrave_object_find_parameters (fresh, 0, nullptr), nullptr);
    EXPECT_FALSE (lostrave_object_delete_parameters (fresh, 0, nullptr));
    EXPECT_EQ (lostrave_object_create_attachment (fresh, "a", nullptr, nullptr), nullptr);
    EXPECT_TRUE (log.has ("Object is not fetched from database. Empty guid"));
  }
  EXPECT_FALSE (lostrave_object_has_parameters (fresh));
  g_object_unref (fresh);
}

TEST_P (Attached, FindDeleteAndPurgeMatchEveryGivenValue)
{
  for (const char *name : { "a", "b", "c" })
    ASSERT_TRUE (set_parameter (note, "d", name, "v"));
  ASSERT_TRUE (set_parameter (note, "e", "a", "w"));
  Pair domain ("domain", "d"), name ("name", "a");
  LostraveObjectParameter both[] = { domain.p, name.p };
  LostraveObject **found = lostrave_object_find_parameters (note, 2, both);
  ASSERT_EQ (count_of (found), 1u);
  EXPECT_EQ (text_of (found[0], "domain"), "d");
  free_objects (found);
  {
    LibraryLog log;
    EXPECT_EQ (lostrave_object_find_parameters (note, 0, both), nullptr);
    EXPECT_TRUE (log.has ("Expected at least 1 parameter. Parameters pointer is not NULL"));
  }
  EXPECT_TRUE (lostrave_object_purge_parameters (note, 2, both));
  EXPECT_EQ (
      query ("SELECT name FROM record_extension WHERE domain = 'd' ORDER BY name"), Strings ({ "b", "c" }));
  Pair missing ("name", "zzz");
  EXPECT_FALSE (lostrave_object_delete_parameters (note, 1, &missing.p));
  // No values: every parameter of the object.
  EXPECT_TRUE (lostrave_object_delete_parameters (note, 0, nullptr));
  EXPECT_EQ (query ("SELECT name FROM record_extension WHERE metadata_deleted = FALSE"), Strings ());
}

TEST_P (Attached, AttachmentNamesAreUniquePerObject)
{
  LostraveObject *a = lostrave_object_create_attachment (note, "doc", "Doc", "text/plain");
  ASSERT_NE (a, nullptr) << message ();
  EXPECT_EQ (text_of (a, "parentguid"), guid_of (note));
  EXPECT_EQ (text_of (a, "mimetype"), "text/plain");
  EXPECT_EQ (text_of (a, "location"), "");
  EXPECT_EQ (lostrave_object_create_attachment (note, "doc", nullptr, nullptr), nullptr);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_NAME_EXISTS);
  // Nameless attachments never clash.
  LostraveObject *b = lostrave_object_create_attachment (note, "", nullptr, nullptr);
  LostraveObject *c = lostrave_object_create_attachment (note, "", nullptr, nullptr);
  LostraveObject *d = lostrave_object_create_attachment (note, nullptr, nullptr, nullptr);
  EXPECT_NE (b, nullptr);
  EXPECT_NE (c, nullptr);
  ASSERT_NE (d, nullptr) << message ();
  guint n = 0;
  LostraveObject **all = lostrave_object_list_attachments (note, &n);
  EXPECT_EQ (n, 4u);
  EXPECT_EQ (count_of (all), 4u);
  free_objects (all);
  Pair title ("title", "Doc");
  LostraveObject **found = lostrave_object_find_attachments (note, 1, &title.p);
  ASSERT_EQ (count_of (found), 1u);
  EXPECT_EQ (guid_of (found[0]), guid_of (a));
  free_objects (found);
  EXPECT_TRUE (lostrave_object_has_attachments (note));
  for (LostraveObject *o : { a, b, c, d })
    if (o != nullptr)
      g_object_unref (o);
}

TEST_P (Attached, PurgingWithFilesRemovesThemFirst)
{
  LostraveObject *a = lostrave_object_create_attachment (note, "one", nullptr, nullptr);
  LostraveObject *b = lostrave_object_create_attachment (note, "two", nullptr, nullptr);
  ASSERT_TRUE (a != nullptr && b != nullptr) << message ();
  LostraveBlob *blob = lostrave_blob_new (a, nullptr);
  ASSERT_NE (blob, nullptr);
  ASSERT_TRUE (lostrave_blob_write_content (blob, "payload"));
  std::string path = lostrave_blob_get_path (blob);
  // The made-up location is saved with the attachment.
  ASSERT_TRUE (lostrave_object_update (a)) << message ();
  g_object_unref (blob);

  Pair one ("name", "one");
  EXPECT_TRUE (lostrave_object_purge_attachments (note, TRUE, 1, &one.p)) << message ();
  EXPECT_FALSE (g_file_test (path.c_str (), G_FILE_TEST_EXISTS));
  EXPECT_EQ (query ("SELECT name FROM blobs"), Strings ({ "two" }));

  // Without a usable blob directory no blob can be made: the attachment
  // stays.
  lostrave_config_set_blobdir (lorq->priv->config, (blobdir + "/gone").c_str ());
  {
    LibraryLog log;
    EXPECT_FALSE (lostrave_object_purge_attachments (note, TRUE, 0, nullptr));
    EXPECT_TRUE (log.has ("Can not handle blob for given attachment"));
  }
  EXPECT_EQ (query ("SELECT name FROM blobs"), Strings ({ "two" }));
  // Without file removal the record goes.
  EXPECT_TRUE (lostrave_object_purge_attachments (note, FALSE, 0, nullptr));
  EXPECT_EQ (query ("SELECT name FROM blobs"), Strings ());
  g_object_unref (a);
  g_object_unref (b);
}

TEST_P (Attached, ANewAttachmentGetsAFannedOutLocation)
{
  LostraveObject *a = lostrave_object_create_attachment (note, "f", nullptr, nullptr);
  ASSERT_NE (a, nullptr);
  LostraveBlob *blob = lostrave_blob_create_blob (a, nullptr);
  ASSERT_NE (blob, nullptr);
  std::string location = text_of (a, "location");
  gchar **parts = g_strsplit (location.c_str (), "/", -1);
  ASSERT_EQ (g_strv_length (parts), 3u) << location;
  std::string uuid = parts[2];
  EXPECT_TRUE (lostrave_is_uuid (uuid.c_str ())) << uuid;
  EXPECT_EQ (parts[0], std::string (1, g_ascii_toupper (uuid[0])));
  EXPECT_EQ (parts[1], std::string (1, g_ascii_toupper (uuid[1])));
  g_strfreev (parts);
  std::string path = lostrave_blob_get_path (blob);
  EXPECT_EQ (path, blobdir + "/" + location);
  // The fan-out directory is there: the file can be written at once.
  EXPECT_TRUE (lostrave_blob_write_content (blob, "x"));
  EXPECT_TRUE (lostrave_blob_exists (blob));
  // The path stays what it was first.
  g_object_set (a, "location", "A/B/other", NULL);
  EXPECT_EQ (lostrave_blob_get_path (blob), path);
  g_object_unref (blob);
  g_object_unref (a);
}

TEST_P (Attached, BlobFilesAreReadWrittenOpenedAndRemoved)
{
  LostraveObject *a = lostrave_object_create_attachment (note, "f", nullptr, nullptr);
  ASSERT_NE (a, nullptr);
  g_object_set (a, "location", "A/B/file.txt", NULL);
  LostraveBlob *blob = lostrave_blob_new (a, nullptr);
  ASSERT_NE (blob, nullptr);
  gsize n = 99;
  EXPECT_EQ (lostrave_blob_read_content (blob, &n), nullptr);
  EXPECT_EQ (n, 0u);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INTERNAL);
  GError *error = nullptr;
  EXPECT_FALSE (lostrave_blob_remove_file (blob, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->message, "Can not delete '" + blobdir + "/A/B/file.txt'. File doesn't exists");
  g_clear_error (&error);

  // An empty file is an empty buffer.
  write_file (blobdir + "/A/B/file.txt", "");
  gchar *content = lostrave_blob_read_content (blob, &n);
  ASSERT_NE (content, nullptr);
  EXPECT_EQ (n, 0u);
  g_free (content);
  ASSERT_TRUE (lostrave_blob_write_content (blob, "first\nsecond"));
  content = lostrave_blob_read_content (blob, &n);
  EXPECT_EQ (std::string (content, n), "first\nsecond");
  g_free (content);

  EXPECT_EQ (lostrave_blob_get_handler (blob, "x", &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Invalid mode 'x'");
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INTERNAL);
  g_clear_error (&error);
  GIOChannel *reading = lostrave_blob_get_handler (blob, "r", &error);
  ASSERT_NE (reading, nullptr) << error->message;
  gchar *line = nullptr;
  ASSERT_EQ (g_io_channel_read_line (reading, &line, nullptr, nullptr, nullptr), G_IO_STATUS_NORMAL);
  EXPECT_STREQ (line, "first\n");
  g_free (line);
  EXPECT_EQ (lostrave_blob_get_handler (blob, "w", nullptr), reading);

  EXPECT_TRUE (lostrave_blob_remove_file (blob, nullptr));
  EXPECT_FALSE (lostrave_blob_exists (blob));
  g_object_unref (blob);

  // A location that is a directory.
  g_object_set (a, "location", "A/B", NULL);
  blob = lostrave_blob_new (a, nullptr);
  ASSERT_NE (blob, nullptr);
  EXPECT_FALSE (lostrave_blob_exists (blob));
  EXPECT_EQ (message ().find (" '" + blobdir + "/A/B' is a directory ") != std::string::npos, true)
      << message ();
  g_object_unref (blob);
  g_object_unref (a);
}

TEST_P (Attached, BlobsNeedAUsableDirectoryAndALocationInsideIt)
{
  LostraveObject *a = lostrave_object_create_attachment (note, "f", nullptr, nullptr);
  ASSERT_NE (a, nullptr);
  // A location from outside never leads out of the blob directory.
  for (const char *location : { "../escape", "A/../../escape", "/etc/passwd" })
    {
      g_object_set (a, "location", location, NULL);
      LibraryLog log;
      EXPECT_EQ (lostrave_blob_new (a, nullptr), nullptr) << location;
      EXPECT_TRUE (log.has ("File path not found")) << location;
    }
  g_object_set (a, "location", "", NULL);

  std::string file = blobdir + "/plain-file";
  write_file (file, "");
  lostrave_config_set_blobdir (lorq->priv->config, file.c_str ());
  {
    LibraryLog log;
    EXPECT_EQ (lostrave_blob_new (a, nullptr), nullptr);
    EXPECT_TRUE (log.has ("Defined blobs directory is not directory"));
  }
  lostrave_config_set_blobdir (lorq->priv->config, (blobdir + "/missing").c_str ());
  EXPECT_EQ (lostrave_blob_new (a, nullptr), nullptr);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INTERNAL);
  EXPECT_NE (message ().find (" Blobs directory doesn't exist. " + blobdir + "/missing"), std::string::npos)
      << message ();
  lostrave_config_set_blobdir (lorq->priv->config, blobdir.c_str ());

  // Objects without a "location" cannot carry a file.
  {
    LibraryLog log;
    EXPECT_EQ (lostrave_blob_new (note, nullptr), nullptr);
    EXPECT_TRUE (log.has ("File path not found"));
  }
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_USER_MESSAGE);
  g_object_unref (a);
}

INSTANTIATE_TEST_SUITE_P (Providers, Attached, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
