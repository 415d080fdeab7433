/*
 * Exercises LostraveConfig from construction through parsing, saving, copying and the creation of
 * its blob tree, and then the lookup of the schema and view directories. A test usually gets a
 * config from lostrave_config_new or read_text, compares its fields and priv->db_type_id, and
 * drops its reference at the end. Default directories come from the LOSTRAVE_ENV_GLOBAL variables,
 * which belong to the whole process, so a test that changes one has to put it back. Files read by
 * name are first written into the shared configuration directory.
 */
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <sys/stat.h>

#include "lostrave_private.h"
#include "test-support.h"
#include "log-guard.h"

using namespace xevostra_test;

namespace {
// Returns a new config that the caller must unref. A parse failure is recorded with EXPECT, since
// the ASSERT macros cannot be used in a function that returns a value, so the caller gets an
// object even then.
LostraveConfig *
read_text (const std::string &text)
{
  LostraveConfig *config = lostrave_config_new ();
  GError *error = NULL;
  EXPECT_TRUE (lostrave_config_read_data (config, text.c_str (), &error));
  g_clear_error (&error);
  return config;
}
} // namespace

TEST (Config, InitialValuesAndEnvironment)
{
  LostraveConfig *config = lostrave_config_new ();
  EXPECT_STREQ (config->dbtype, "MySQL");
  // The type name and its numeric id are kept side by side; these tests pin MySQL to 1, PostgreSQL
  // to 2 and SQLite to 4.
  EXPECT_EQ (config->priv->db_type_id, 1u);
  EXPECT_STREQ (config->database, "lostrave");
  EXPECT_STREQ (config->host, "localhost");
  EXPECT_STREQ (config->dbpass, "");
  EXPECT_STREQ (config->lostravepassword, "");
  EXPECT_STREQ (config->lostraveusername, "admin");
  EXPECT_EQ (config->sharedir, share_dir ());
  EXPECT_STREQ (config->blobdir, g_getenv ("LOSTRAVE_ENV_GLOBAL_BLOBDIR"));
  EXPECT_STREQ (config->system_config_dir, g_getenv ("LOSTRAVE_ENV_GLOBAL_CONFDIR"));
  g_object_unref (config);
}

TEST (Config, SqliteDefaults)
{
  LostraveConfig *config = read_text ("[LostraveDatabase]\nType=SQLite\n");
  EXPECT_EQ (config->priv->db_type_id, 4u);
  EXPECT_STREQ (config->host, "localhost");
  EXPECT_STREQ (config->loglevel, "warn");
  EXPECT_FALSE (config->tablecreate);
  EXPECT_FALSE (config->tableupdate);
  EXPECT_STREQ (config->pamfile, "lostrave");
  // Reading data moves the blob directory one level below the variable's value: with /b in the
  // variable, a fresh config has /b and a parsed one has /b/lostrave.
  std::string blob = std::string (g_getenv ("LOSTRAVE_ENV_GLOBAL_BLOBDIR")) + "/lostrave";
  EXPECT_EQ (config->blobdir, blob);
  EXPECT_EQ (std::string (config->schema_dir), share_dir () + "/schema");
  g_object_unref (config);
}

// An unknown type does not fail the read: it is logged and replaced by MySQL. Empty values differ
// by key, since an empty Host stays empty while an empty Name falls back to lostrave.
TEST (Config, InvalidTypeAndEmptyValues)
{
  // The log has to exist before the read, or the message would be emitted with nothing there to
  // record it.
  LibraryLog log;
  LostraveConfig *config = read_text ("[LostraveDatabase]\nType=Postgres\nHost=\nName=\nPort=5433\n");
  EXPECT_STREQ (config->dbtype, "MySQL");
  EXPECT_TRUE (log.has ("'Postgres' database type is invalid. Setting default MySQL one"));
  EXPECT_STREQ (config->host, "");
  EXPECT_STREQ (config->database, "lostrave");
  EXPECT_EQ (config->dbport, 5433u);
  g_object_unref (config);
}

TEST (Config, GroupWarningsOnReadFile)
{
  std::string dir = std::string (g_getenv ("LOSTRAVE_ENV_GLOBAL_CONFDIR"));
  write_file (dir + "/old", "[Database]\nType=SQLite\n");
  write_file (dir + "/extra", "[LostraveDatabase]\nType=SQLite\n[Extra]\nA=1\n");
  LibraryLog log;
  LostraveConfig *config = lostrave_config_new ();
  // FALSE looks the name up in the global configuration directory; the save test passes TRUE to
  // reach the user's own. A file with just the old group still reads successfully, but its Type is
  // ignored, so the config stays on MySQL.
  ASSERT_TRUE (lostrave_config_read_file (config, "old", FALSE, NULL));
  EXPECT_STREQ (config->dbtype, "MySQL");
  EXPECT_TRUE (log.has ("doesn't have [LostraveDatabase] section, but has old [Database]"));
  ASSERT_TRUE (lostrave_config_read_file (config, "extra", FALSE, NULL));
  EXPECT_TRUE (log.has ("has unsupported section [Extra]. It won't be parsed."));
  // The unsupported group costs a warning only; the known group beside it is still applied.
  EXPECT_STREQ (config->dbtype, "SQLite");
  g_object_unref (config);
  g_unlink ((dir + "/old").c_str ());
  g_unlink ((dir + "/extra").c_str ());
}

// The error is cleared after each refusal because GLib expects an unset error pointer on the next
// call.
TEST (Config, ReadErrors)
{
  LostraveConfig *config = lostrave_config_new ();
  GError *error = NULL;
  EXPECT_FALSE (lostrave_config_read_file (config, "", FALSE, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, -6);
  EXPECT_STREQ (error->message, "Configuration name can not be empty");
  g_clear_error (&error);

  EXPECT_FALSE (lostrave_config_read_file (config, "missing", FALSE, &error));
  EXPECT_NE (error, nullptr);
  g_clear_error (&error);

  EXPECT_FALSE (lostrave_config_read_file_at_path (config, "", &error));
  EXPECT_STREQ (error->message, "Configuration file path can not be empty");
  g_clear_error (&error);
  EXPECT_FALSE (lostrave_config_read_file_at_path (config, "/nonexistent/x", &error));
  EXPECT_EQ (error->code, -14);
  // Just the prefix is compared, as the rest of the message gives the reason for the failed open.
  EXPECT_TRUE (g_str_has_prefix (error->message, "Can not open /nonexistent/x. "));
  g_clear_error (&error);

  EXPECT_FALSE (lostrave_config_read_data (config, "no group line", &error));
  EXPECT_STREQ (error->message, "Can not read the configuration data");
  g_clear_error (&error);
  // The failed reads left the configuration alone.
  EXPECT_STREQ (config->dbtype, "MySQL");
  g_object_unref (config);
}

TEST (Config, ListFiles)
{
  std::string dir = home_dir () + "/.lostrave2/conf.d";
  g_mkdir_with_parents (dir.c_str (), 0700);
  // Four of the five names must be left out: a leading dot, a leading hash, a trailing tilde and
  // the .example suffix. The count of one below holds while nothing else is in this directory; the
  // save test, which comes later, writes there too.
  for (const char *name : { "a.conf", ".hidden", "#x", "b~", "c.example" })
    write_file (dir + "/" + name, "[LostraveDatabase]\n");
  gchar **names = lostrave_config_list_files (TRUE);
  ASSERT_NE (names, nullptr);
  ASSERT_EQ (g_strv_length (names), 1u);
  EXPECT_STREQ (names[0], "a.conf");
  g_strfreev (names);
}

TEST (Config, SaveWritesGroupsKeysAndComments)
{
  LostraveConfig *config = lostrave_config_new ();
  std::string dir = make_temp_dir ("save");
  std::string path = dir + "/plain";
  ASSERT_TRUE (lostrave_config_save_file_at_path (config, path.c_str (), NULL));
  std::string text = read_file (path);
  size_t db = text.find ("[LostraveDatabase]"), d = text.find ("[LostraveDir]");
  ASSERT_NE (db, std::string::npos);
  ASSERT_NE (d, std::string::npos);
  EXPECT_LT (db, d);
  // Searching for the comment and its key as one string proves that the comment stands directly
  // above the key. The offsets are then compared to check the order Type, Name, GdaThreads.
  size_t type = text.find ("#Database type ( by default MySQL )\nType=MySQL\n");
  size_t name = text.find ("\nName=lostrave\n");
  size_t threads = text.find ("GdaThreads=false");
  EXPECT_NE (type, std::string::npos) << text;
  EXPECT_LT (type, name);
  EXPECT_LT (name, threads);
  EXPECT_NE (text.find ("#Location of the blobs directory.\nBlobDir="), std::string::npos);
  struct stat st;
  ASSERT_EQ (stat (path.c_str (), &st), 0);
  // The mask picks the read bits of group and others, and one of them is enough. With a umask of
  // 022 the mode is 0644, which leaves 0044.
  EXPECT_NE (st.st_mode & 0044, 0u) << "a file without passwords keeps the usual mode";

  // A configuration with a password is readable by its owner only, and it
  // reads back the same.
  lostrave_config_set_database_password (config, "s3cret");
  std::string secret = dir + "/secret";
  ASSERT_TRUE (lostrave_config_save_file_at_path (config, secret.c_str (), NULL));
  ASSERT_EQ (stat (secret.c_str (), &st), 0);
  EXPECT_EQ (st.st_mode & 0777, 0600u);
  LostraveConfig *back = lostrave_config_new ();
  ASSERT_TRUE (lostrave_config_read_file_at_path (back, secret.c_str (), NULL));
  EXPECT_STREQ (back->dbpass, "s3cret");
  g_object_unref (back);

  // TRUE saves under the user's directory. The config still holds the password, so the file must
  // again be private to its owner.
  ASSERT_TRUE (lostrave_config_save_file (config, "mine", TRUE, NULL));
  ASSERT_EQ (stat ((home_dir () + "/.lostrave2/conf.d/mine").c_str (), &st), 0);
  EXPECT_EQ (st.st_mode & 0777, 0600u);
  ASSERT_EQ (stat ((home_dir () + "/.lostrave2").c_str (), &st), 0);
  EXPECT_EQ (st.st_mode & 0777, 0700u);
  g_object_unref (config);
}

TEST (Config, CreateBlobdir)
{
  // Expected: no blob folder is given on purpose.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "Invalid blobdir");
  // The parent directory "tree" does not exist yet, so creating the blob directory has to create
  // missing parents as well.
  std::string dir = make_temp_dir ("blob") + "/tree/blobs";
  LostraveConfig *config = lostrave_config_new ();
  lostrave_config_set_blobdir (config, dir.c_str ());
  ASSERT_TRUE (lostrave_config_create_blobdir (config));
  int first = 0, second = 0;
  GDir *d = g_dir_open (dir.c_str (), 0, NULL);
  const gchar *e;
  while ((e = g_dir_read_name (d)) != NULL)
    {
      first++;
      GDir *sub = g_dir_open ((dir + "/" + e).c_str (), 0, NULL);
      // GLib leaves out the "." and ".." entries, so the counts are of real folders: 16 on the
      // first level and 16 in each, 256 on the second.
      while (g_dir_read_name (sub) != NULL)
        second++;
      g_dir_close (sub);
    }
  g_dir_close (d);
  EXPECT_EQ (first, 16);
  EXPECT_EQ (second, 256);
  EXPECT_TRUE (g_file_test ((dir + "/F/A").c_str (), G_FILE_TEST_IS_DIR));
  lostrave_config_set_blobdir (config, "");
  EXPECT_FALSE (lostrave_config_create_blobdir (config));
  g_object_unref (config);
}

TEST (Config, CopyKeepsSettings)
{
  LostraveConfig *config = read_text ("[LostraveDatabase]\nType=PostgreSQL\nPort=7\nName=n\n"
                                      "Username=u\nPassword=p\nAuthType=Plaintext\n");
  LostraveConfig *copy = lostrave_config_copy (config);
  EXPECT_STREQ (copy->dbtype, "PostgreSQL");
  EXPECT_EQ (copy->priv->db_type_id, 2u);
  EXPECT_EQ (copy->dbport, 7u);
  EXPECT_STREQ (copy->dbuser, "u");
  EXPECT_STREQ (copy->dbpass, "p");
  // The authentication type is not carried into the copy, although the text names one; the
  // database settings are.
  EXPECT_EQ (copy->authtype, nullptr);
  g_object_unref (copy);
  g_object_unref (config);
}

TEST (Config, SchemaDirectoryPaths)
{
  LibraryLog log;
  EXPECT_EQ (lostrave_core_config_build_schemadir_path (""), nullptr);
  EXPECT_TRUE (log.has ("Empty directory given to read schema files from."));
  std::string share = make_temp_dir ("share");
  // A NULL directory means the one below the shared directory. Pointing the variable at an empty
  // folder makes the first lookup fail, and adding "schema" makes it succeed, while the view
  // lookup still finds nothing.
  g_setenv ("LOSTRAVE_ENV_GLOBAL_SHAREDIR", share.c_str (), TRUE);
  EXPECT_EQ (lostrave_core_config_build_schemadir_path (NULL), nullptr);
  EXPECT_TRUE (log.has ("doesn't seem to be schema directory"));
  g_mkdir ((share + "/schema").c_str (), 0755);
  gchar *path = lostrave_core_config_build_schemadir_path (NULL);
  EXPECT_EQ (std::string (path), share + "/schema");
  g_free (path);
  EXPECT_EQ (lostrave_core_config_build_viewdir_path (NULL), nullptr);
  // Other tests read the same variable through the library, so the real shared directory is
  // restored.
  g_setenv ("LOSTRAVE_ENV_GLOBAL_SHAREDIR", share_dir ().c_str (), TRUE);
}
