// The holiday file is found beside the installed library: holiday.dat in
// the data folder first, else a Chinese variant for the user's language.
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <string>

namespace {

// A folder laid out like an installation: LIBDIR/libxejuvant.so and the
// data folder beside it.
class Installation : public ::testing::Test {
protected:
  std::string root, datadir;

  void
  SetUp () override
  {
    char *tmp = g_dir_make_tmp ("xejuvant-XXXXXX", NULL);
    ASSERT_NE (tmp, nullptr);
    root = tmp;
    g_free (tmp);
    std::string libdir = root + "/" XEJUVANT_LIBDIR_NAME;
    ASSERT_EQ (g_mkdir_with_parents (libdir.c_str (), 0700), 0);
    char *contents;
    gsize length;
    ASSERT_TRUE (g_file_get_contents (XEJUVANT_LIBRARY, &contents, &length, NULL));
    ASSERT_TRUE (g_file_set_contents ((libdir + "/libxejuvant.so").c_str (), contents, length, NULL));
    g_free (contents);
    char *data = g_build_filename (libdir.c_str (), XEJUVANT_RELATIVE_DATADIR, "xejuvant", NULL);
    char *canonical = g_canonicalize_filename (data, NULL);
    datadir = canonical;
    g_free (canonical);
    g_free (data);
    ASSERT_EQ (g_mkdir_with_parents (datadir.c_str (), 0700), 0);
    // No other data folder of the system takes part.
    ASSERT_EQ (g_mkdir ((root + "/empty").c_str (), 0700), 0);
  }

  void
  TearDown () override
  {
    char *argv[] = { (char *) "rm", (char *) "-rf", (char *) root.c_str (), NULL };
    g_spawn_sync (NULL, argv, NULL, G_SPAWN_SEARCH_PATH, NULL, NULL, NULL, NULL, NULL, NULL);
  }

  void
  put (const char *name, const std::string &text)
  {
    ASSERT_TRUE (g_file_set_contents ((datadir + "/" + name).c_str (), text.c_str (), -1, NULL));
  }

  // Runs the probe for a date with LANGUAGE set; returns its output and
  // puts its error output in ERR.
  std::string
  festivals (const char *language, const char *y, const char *m, const char *d, std::string *err = nullptr)
  {
    std::string lib = root + "/" XEJUVANT_LIBDIR_NAME "/libxejuvant.so";
    char *argv[]
        = { (char *) XEJUVANT_PROBE, (char *) lib.c_str (), (char *) y, (char *) m, (char *) d, NULL };
    char **env = g_get_environ ();
    env = g_environ_setenv (env, "LANGUAGE", language, TRUE);
    env = g_environ_setenv (env, "LC_ALL", "C.UTF-8", TRUE);
    env = g_environ_setenv (env, "XDG_DATA_DIRS", (root + "/empty").c_str (), TRUE);
    char *out = NULL, *error_out = NULL;
    int status = -1;
    EXPECT_TRUE (
        g_spawn_sync (NULL, argv, env, G_SPAWN_DEFAULT, NULL, NULL, &out, &error_out, &status, NULL));
    g_strfreev (env);
    EXPECT_TRUE (g_spawn_check_wait_status (status, NULL)) << error_out;
    std::string result = out ? out : "";
    if (err)
      *err = error_out ? error_out : "";
    g_free (out);
    g_free (error_out);
    return result;
  }
};

TEST_F (Installation, TheInstalledFileIsFound)
{
  char *contents;
  ASSERT_TRUE (g_file_get_contents (XEJUVANT_HOLIDAY_FILE, &contents, NULL, NULL));
  put ("holiday.dat", contents);
  g_free (contents);
  EXPECT_EQ (festivals ("", "2024", "2", "10"), "[春节]\n");
  EXPECT_EQ (festivals ("zh_TW", "2024", "10", "1"), "[国庆节]\n");
}

TEST_F (Installation, ALanguageVariantWhenThereIsNoCommonFile)
{
  put ("holiday.zh_TW", "[SOLAR]\n1010=國慶日\n");
  put ("holiday.zh_CN", "[SOLAR]\n1010=辛亥革命纪念日\n");
  EXPECT_EQ (festivals ("zh_TW", "2024", "10", "10"), "[國慶日]\n");
  EXPECT_EQ (festivals ("zh_CN.UTF-8", "2024", "10", "10"), "[辛亥革命纪念日]\n");
  EXPECT_EQ (festivals ("en_US:zh_CN", "2024", "10", "10"), "[辛亥革命纪念日]\n");
  // Not a Chinese language, or too short a name: no festivals, only terms.
  EXPECT_EQ (festivals ("en_US", "2024", "10", "10"), "[]\n");
  EXPECT_EQ (festivals ("zh", "2024", "10", "10"), "[]\n");
  EXPECT_EQ (festivals ("en_US", "2024", "2", "4"), "[Lìchūn]\n");
  // The common file wins.
  put ("holiday.dat", "[SOLAR]\n1010=Double Tenth\n");
  EXPECT_EQ (festivals ("zh_TW", "2024", "10", "10"), "[Double Tenth]\n");
}

TEST_F (Installation, ABrokenFileIsReportedAndLeftOut)
{
  put ("holiday.dat", "this is [not a key file\n");
  std::string err;
  EXPECT_EQ (festivals ("", "2024", "2", "4", &err), "[Lìchūn]\n");
  EXPECT_NE (err.find ("Format error \""), std::string::npos) << err;
  EXPECT_NE (err.find ("holiday.dat\" !!!"), std::string::npos) << err;
}

} // namespace
