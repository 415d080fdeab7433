/*
 * Exercises a key-file store whose configurations live as files below one directory, which the
 * context object stands for. A context is made from an absolute path, a configuration is opened
 * through it by name, changed in memory and written by the store call, and a later open with the
 * same name reads it back. The tests look at the returned values as well as at the files on disk.
 * Names that leave the directory or hold a separator are refused, and the names given by the
 * listing can be opened again.
 */
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <set>

#include "lostrave_private.h"
#include "test-support.h"

using namespace xevostra_test;

TEST (KeyConfig, ContextNeedsAbsolutePath)
{
  // GLib expects the error pointer to be NULL before a call that may fill it, hence the NULL here
  // and the clearing afterwards.
  GError *error = NULL;
  EXPECT_EQ (lostrave_key_config_file_context_new ("rel/dir", &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, KEY_CONFIG_CONTEXT_ERROR);
  EXPECT_STREQ (error->message, "Expected absolute path. rel/dir given");
  g_clear_error (&error);
}

TEST (KeyConfig, NewFileStoreReopen)
{
  std::string dir = make_temp_dir ("kc");
  LostraveKeyConfigFileContext *ctx = lostrave_key_config_file_context_new (dir.c_str (), NULL);
  ASSERT_NE (ctx, nullptr);
  gchar *path = NULL;
  g_object_get (ctx, "context-path", &path, NULL);
  EXPECT_EQ (std::string (path), dir);
  g_free (path);

  LostraveKeyConfig *kc = (LostraveKeyConfig *) lostrave_key_config_file_new (ctx, "app", NULL);
  ASSERT_NE (kc, nullptr);
  // Nothing has been stored under this name, so the text is NULL and not an empty string.
  EXPECT_EQ (lostrave_key_config_to_data (kc), nullptr);
  EXPECT_TRUE (lostrave_key_config_load_from_data (kc, "[g]\nk=väłue ✓\n"));
  lostrave_key_config_set_value (kc, "h", "x", "1");
  lostrave_key_config_set_comment (kc, "h", "x", "about x");
  gchar *value = lostrave_key_config_get_value (kc, "g", "k");
  EXPECT_STREQ (value, "väłue ✓");
  g_free (value);
  EXPECT_EQ (lostrave_key_config_get_value (kc, "g", "missing"), nullptr);
  gint n = 0;
  gchar **groups = lostrave_key_config_list_groups (kc, &n);
  // One group came from the loaded text (g), the other was made by setting a value in it (h).
  EXPECT_EQ (n, 2);
  g_strfreev (groups);
  ASSERT_TRUE (lostrave_key_config_store (kc));
  // A name without the .mcfg ending becomes a directory with a file called just .mcfg in it. A
  // name that has the ending, as direct.mcfg below, is the file itself.
  EXPECT_TRUE (g_file_test ((dir + "/app/.mcfg").c_str (), G_FILE_TEST_IS_REGULAR));
  g_object_unref (kc);

  kc = (LostraveKeyConfig *) lostrave_key_config_file_new (ctx, "app", NULL);
  // Loading text works on an empty configuration, as above, but is refused here, where the stored
  // file has already filled it.
  EXPECT_FALSE (lostrave_key_config_load_from_data (kc, "[z]\n"));
  gchar *comment = lostrave_key_config_get_comment (kc, "h", "x");
  EXPECT_NE (strstr (comment, "about x"), nullptr);
  g_free (comment);
  gchar *data = lostrave_key_config_to_data (kc);
  EXPECT_NE (strstr (data, "[g]"), nullptr);
  g_free (data);
  // No store follows, so this checks the deletion in memory only.
  EXPECT_TRUE (lostrave_key_config_delete_group (kc, "g"));
  EXPECT_FALSE (lostrave_key_config_group_exists (kc, "g"));
  g_object_unref (kc);

  kc = (LostraveKeyConfig *) lostrave_key_config_file_new (ctx, "direct.mcfg", NULL);
  lostrave_key_config_set_value (kc, "a", "b", "c");
  ASSERT_TRUE (lostrave_key_config_store (kc));
  EXPECT_TRUE (g_file_test ((dir + "/direct.mcfg").c_str (), G_FILE_TEST_IS_REGULAR));
  g_object_unref (kc);
  g_object_unref (ctx);
}

TEST (KeyConfig, NamesStayInsideContext)
{
  std::string dir = make_temp_dir ("kc");
  LostraveKeyConfigFileContext *ctx = lostrave_key_config_file_context_new (dir.c_str (), NULL);
  // A separator is enough to be refused: a/b and sub/x.mcfg would stay below the directory and
  // still give no configuration.
  for (const char *name : { "../escape", "..", "a/b", "/abs", "sub/x.mcfg", "" })
    {
      GError *error = NULL;
      EXPECT_EQ (lostrave_key_config_file_new (ctx, name, &error), nullptr) << name;
      EXPECT_NE (error, nullptr) << name;
      g_clear_error (&error);
    }
  g_object_unref (ctx);
}

TEST (KeyConfig, ListedNamesReopenTheirFiles)
{
  std::string dir = make_temp_dir ("kc");
  // Of the four entries two are listed: a.mcfg, and app because it holds a .mcfg file. The
  // directory sub has no such file and c.txt has another ending.
  write_file (dir + "/a.mcfg", "[one]\nk=a\n");
  g_mkdir ((dir + "/app").c_str (), 0750);
  write_file (dir + "/app/.mcfg", "[one]\nk=app\n");
  g_mkdir ((dir + "/sub").c_str (), 0750);
  write_file (dir + "/sub/b.mcfg", "[one]\nk=b\n");
  write_file (dir + "/c.txt", "x");
  LostraveKeyConfigFileContext *ctx = lostrave_key_config_file_context_new (dir.c_str (), NULL);
  LibraryLog log;
  gint n = 0;
  gchar **names = lostrave_key_config_context_list_key_config ((LostraveKeyConfigContext *) ctx, &n);
  ASSERT_EQ (n, 2);
  EXPECT_TRUE (log.has ("Weird path"));
  // A set, since the order of the listing is not part of the check.
  std::set<std::string> values;
  for (gint i = 0; i < n; i++)
    {
      LostraveKeyConfig *kc = (LostraveKeyConfig *) lostrave_key_config_file_new (ctx, names[i], NULL);
      ASSERT_NE (kc, nullptr) << names[i];
      gchar *v = lostrave_key_config_get_value (kc, "one", "k");
      ASSERT_NE (v, nullptr) << names[i];
      values.insert (v);
      g_free (v);
      g_object_unref (kc);
    }
  EXPECT_EQ (values, (std::set<std::string>{ "a", "app" }));
  g_strfreev (names);

  std::string missing = dir + "/gone";
  LostraveKeyConfigFileContext *gone = lostrave_key_config_file_context_new (missing.c_str (), NULL);
  // n still holds 2 from the first listing, so the 0 below shows that the count is written even
  // when the directory can't be opened.
  names = lostrave_key_config_context_list_key_config ((LostraveKeyConfigContext *) gone, &n);
  EXPECT_EQ (n, 0);
  EXPECT_TRUE (log.has ("Can not open context path"));
  g_strfreev (names);
  g_object_unref (gone);
  g_object_unref (ctx);
}
