// The transliteration framework and its ICU back-end, checked against ICU's
// own uconv on the same text.
#include <xesimbar/xesim.h>

#include <gtest/gtest.h>
#include <glib/gstdio.h>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <string>

namespace {

// Produces the expected text independently of the library: writes the input to a temporary file,
// runs uconv's Any-Latin transform on it and returns what it prints.
std::string
uconv_any_latin (const std::string &text)
{
  char *path = NULL;
  int fd = g_file_open_tmp ("xesim-XXXXXX.txt", &path, NULL);
  // Only the unique path is needed; g_file_set_contents writes by name, so the descriptor is
  // closed at once.
  close (fd);
  g_file_set_contents (path, text.c_str (), -1, NULL);
  const char *uconv = g_getenv ("XESIM_TEST_UCONV");
  // XESIM_TEST_UCONV can name a particular uconv; otherwise the PATH is searched.
  const char *argv[]
      = { uconv ? uconv : "uconv", "-f", "utf-8", "-t", "utf-8", "-x", "Any-Latin", path, NULL };
  char *out = NULL;
  int status = 0;
  EXPECT_TRUE (g_spawn_sync (
      NULL, const_cast<char **> (argv), NULL, G_SPAWN_SEARCH_PATH, NULL, NULL, &out, NULL, &status, NULL));
  g_remove (path);
  g_free (path);
  std::string result = out ? out : "";
  g_free (out);
  return result;
}

// Points the module search at the test build's modules. The setting counts only until "icu" is
// registered, because a known back-end skips the search.
class XesimTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    // Overwrites any existing value, since the XesimSearch tests change or remove the same
    // variable.
    g_setenv ("XESIM_MODULE_PATH", XESIM_TEST_MODULE_DIR, TRUE);
  }
};

TEST_F (XesimTest, AnyLatinMatchesUconv)
{
  GError *error = NULL;
  XesimTransliterator *t = xesim_transliterator_get ("icu", "Any-Latin", &error);
  ASSERT_NE (t, nullptr) << (error ? error->message : "");
  const char *texts[] = {
    "Καλημέρα κόσμε",
    "Привет, мир! Щука и ёж",
    "こんにちは カタカナ",
    "مرحبا بالعالم",
    "안녕하세요 세계",
    "שלום עולם",
    "Ελληνικά 123 and ASCII",
    "北京欢迎你",
  };
  for (const char *text : texts)
    {
      char *got = xesim_transliterator_transliterate (t, text, NULL, &error);
      ASSERT_NE (got, nullptr) << text << ": " << (error ? error->message : "");
      EXPECT_EQ (std::string (got), uconv_any_latin (text)) << text;
      g_free (got);
    }
  // The same pointer comes back because the second request is answered from the cache.
  EXPECT_EQ (xesim_transliterator_get ("icu", "Any-Latin", NULL), t);
}

// The same identifier through ICU's own C++ transliterator, on the same text.
std::string
icu_transliterate (const char *id, const std::string &text)
{
  UErrorCode status = U_ZERO_ERROR;
  icu::Transliterator *t
      = icu::Transliterator::createInstance (icu::UnicodeString::fromUTF8 (id), UTRANS_FORWARD, status);
  EXPECT_TRUE (U_SUCCESS (status) && t) << id << ": " << u_errorName (status);
  // Without a transliterator the failure is already recorded, so an empty string is returned
  // instead of dereferencing NULL.
  if (!t)
    return "";
  icu::UnicodeString s = icu::UnicodeString::fromUTF8 (text);
  t->transliterate (s);
  delete t;
  std::string out;
  s.toUTF8String (out);
  return out;
}

// Compound identifiers, filters, case mappings that lengthen the text,
// normalisation and characters outside the Basic Multilingual Plane give
// what ICU itself gives.
TEST_F (XesimTest, IdentifiersMatchIcusOwnTransliterators)
{
  // 400 rounds of two characters give 800 UTF-16 units. Transforms that lengthen them, such as
  // Han-Latin, outgrow the first buffer of 801 units and exercise the retry in the back-end.
  std::string long_han;
  for (int i = 0; i < 400; i++)
    long_han += "龍鳳";
  const char *ids[] = { "Any-Latin; Latin-ASCII", "Greek-Latin", "Latin-Cyrillic", "Any-Upper", "Any-Lower",
    "Any-Title", "NFD; [:Nonspacing Mark:] Remove; NFC", "Any-Hex", "Hex-Any", "Han-Latin", "[a-c] Any-Upper",
    "Any-Hex/Unicode", "Cyrillic-Latin", "Any-Latin" };
  const std::string texts[] = {
    "straße ﬁne ǆ Ǉ",
    "Ἀθῆναι καὶ Σπάρτη",
    "abc xyz Москва",
    "crème brûlée, Ærø, Łódź",
    "\\u0041\\u00DF U+1F600",
    "𝐀𝐁 😀 𠀀",
    "中華民國",
    long_han,
  };
  // Runs 14 identifiers over 8 texts. Each transliterator is reused for all the texts, so state
  // left over from one call would show up in the next.
  for (const char *id : ids)
    {
      GError *error = NULL;
      XesimTransliterator *t = xesim_transliterator_get ("icu", id, &error);
      ASSERT_NE (t, nullptr) << id << ": " << (error ? error->message : "");
      for (const std::string &text : texts)
        {
          guint end = 0;
          char *got = xesim_transliterator_transliterate (t, text.c_str (), &end, &error);
          ASSERT_NE (got, nullptr) << id << " on " << text << ": " << (error ? error->message : "");
          EXPECT_EQ (std::string (got), icu_transliterate (id, text)) << id << " on " << text;
          // The end position counts UTF-16 units of the input, which is what UnicodeString::length
          // returns, and does not depend on the output's length.
          EXPECT_EQ (end, static_cast<guint> (icu::UnicodeString::fromUTF8 (text).length ()))
              << id << " on " << text;
          g_free (got);
        }
    }
}

TEST_F (XesimTest, OutputLongerThanInputAndEndPosition)
{
  XesimTransliterator *t = xesim_transliterator_get ("icu", "Any-Latin", NULL);
  ASSERT_NE (t, nullptr);
  guint end = 0;
  // Each Han character becomes several Latin letters.
  char *got = xesim_transliterator_transliterate (t, "中华人民共和国", &end, NULL);
  ASSERT_NE (got, nullptr);
  // Seven Han characters take 21 bytes in UTF-8, and 21 / 3 * 4 is 28, so the output must be
  // longer than 28 bytes.
  EXPECT_GT (strlen (got), strlen ("中华人民共和国") / 3 * 4);
  EXPECT_EQ (end, 7u);
  g_free (got);
  // One character of four UTF-8 bytes becomes a surrogate pair in UTF-16, hence the expected end
  // of 2.
  got = xesim_transliterator_transliterate (t, "\xF0\x9D\x90\x80", &end, NULL); // U+1D400
  ASSERT_NE (got, nullptr);
  EXPECT_EQ (end, 2u);
  g_free (got);
}

TEST_F (XesimTest, ErrorsCarryTheirCodes)
{
  GError *error = NULL;
  EXPECT_EQ (xesim_transliterator_get ("nosuch", "X", &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, XESIM_ERROR, XESIM_ERROR_NO_BACKEND));
  EXPECT_STREQ (error->message, "no such backend nosuch");
  g_clear_error (&error);

  // The second round shows that a failed creation is not cached: it reaches ICU again and reports
  // the same error.
  for (int attempt = 0; attempt < 2; attempt++)
    {
      EXPECT_EQ (xesim_transliterator_get ("icu", "No-Such-Transform", &error), nullptr);
      ASSERT_NE (error, nullptr);
      EXPECT_TRUE (g_error_matches (error, XESIM_ERROR, XESIM_ERROR_OPEN)) << error->message;
      EXPECT_STREQ (error->message, "can't open ICU utrans");
      g_clear_error (&error);
    }

  XesimTransliterator *t = xesim_transliterator_get ("icu", "Any-Latin", NULL);
  // The byte C3 opens a two-byte sequence, but 28 is no continuation byte, so the framework
  // rejects the text before the back-end sees it.
  EXPECT_EQ (xesim_transliterator_transliterate (t, "bad \xC3\x28", NULL, &error), nullptr);
  EXPECT_TRUE (g_error_matches (error, XESIM_ERROR, XESIM_ERROR_INVALID_UTF8));
  g_clear_error (&error);

  // Empty text is valid UTF-8 and so reaches the back-end, whose measuring pass reports no
  // overflow, logs this warning and fails. The expectation has to be registered before the call
  // that logs.
  g_test_expect_message (NULL, G_LOG_LEVEL_WARNING, "can't get the number of chars*");
  EXPECT_EQ (xesim_transliterator_transliterate (t, "", NULL, &error), nullptr);
  g_test_assert_expected_messages ();
  EXPECT_TRUE (g_error_matches (error, XESIM_ERROR, XESIM_ERROR_TRANSLITERATE));
  g_clear_error (&error);
}

// XESIM_ERROR and a lookup by the plain string must give the same quark.
TEST (XesimError, DomainIsNamedByItsQuarkString)
{
  EXPECT_STREQ (g_quark_to_string (XESIM_ERROR), "xesim-error-quark");
  EXPECT_EQ (XESIM_ERROR, g_quark_from_string ("xesim-error-quark"));
}

// The valid directory comes second and is never reached. This needs a process in which "icu" is
// not yet registered and "Any-Latin" not cached, since either would skip the search.
TEST (XesimSearch, MissingFirstDirectoryEndsTheSearch)
{
  std::string path = std::string ("/nonexistent/xesim;") + XESIM_TEST_MODULE_DIR;
  g_setenv ("XESIM_MODULE_PATH", path.c_str (), TRUE);
  GError *error = NULL;
  EXPECT_EQ (xesim_transliterator_get ("icu", "Any-Latin", &error), nullptr);
  EXPECT_TRUE (g_error_matches (error, XESIM_ERROR, XESIM_ERROR_NO_BACKEND));
  g_clear_error (&error);
}

// With the variable unset, the module has to be found through the library's own location. That
// search too only happens while "icu" is unregistered; "Latin-Greek" is requested nowhere else
// here, so the cache cannot answer for it.
TEST (XesimSearch, DefaultModuleDirectoryBesideTheLibrary)
{
  g_unsetenv ("XESIM_MODULE_PATH");
  GError *error = NULL;
  XesimTransliterator *t = xesim_transliterator_get ("icu", "Latin-Greek", &error);
  ASSERT_NE (t, nullptr) << (error ? error->message : "");
  // Both out parameters are optional, so NULL is passed for the end position and the error.
  char *got = xesim_transliterator_transliterate (t, "alpha", NULL, NULL);
  EXPECT_STREQ (got, "ἀλφα");
  g_free (got);
}

} // namespace
