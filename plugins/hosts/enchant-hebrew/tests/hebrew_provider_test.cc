// The Hebrew provider loaded by the spelling library itself, with the
// library's module folder replaced (in a private mount namespace) by one
// that holds only our provider; and the provider's own records, called
// directly where the library's tag fall-backs would hide their answers.
#include <enchant-provider.h>
#include <enchant.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <glib/gstdio.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Hebrew words in UTF-8, spelt out byte by byte (U+05D0..U+05EA are
// D7 90..D7 AA).
const std::string SHALOM = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";             // shin lamed vav final-mem
const std::string SHALOM_OPEN_MEM = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9e";    // ... with a non-final mem
const std::string GIRAFFE = "\xd7\x92'\xd7\x99\xd7\xa8\xd7\xa4\xd7\x94";   // gimel geresh yod resh pe he
const std::string TZAHAL = "\xd7\xa6\xd7\x94\"\xd7\x9c";                   // tsadi he gershayim lamed
const std::string GIMATRIA_15 = "\xd7\x98\"\xd7\x95";                      // tet gershayim vav (15)
const std::string NONSENSE_GERESH = "\xd7\x92'\xd7\x92'\xd7\x92'\xd7\x92"; // gimel geresh, repeated

bool
write_file (const std::string &path, const std::string &text)
{
  std::ofstream out (path);
  out << text;
  return bool (out);
}

bool
enter_mount_namespace (std::string &why)
{
  if (unshare (CLONE_NEWNS) == 0)
    return true;
  uid_t uid = getuid ();
  gid_t gid = getgid ();
  if (unshare (CLONE_NEWUSER | CLONE_NEWNS) != 0)
    {
      why = std::string ("unshare: ") + strerror (errno);
      return false;
    }
  write_file ("/proc/self/setgroups", "deny");
  write_file ("/proc/self/uid_map", "0 " + std::to_string (uid) + " 1");
  write_file ("/proc/self/gid_map", "0 " + std::to_string (gid) + " 1");
  return true;
}

class Environment : public ::testing::Environment {
public:
  std::string why;
  std::string config;

  void
  SetUp () override
  {
    if (!enter_mount_namespace (why))
      return;
    if (mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount (TEST_PROVIDER_DIR, ENCHANT_MODULE_DIR, nullptr, MS_BIND, nullptr) != 0)
      {
        why = std::string ("mount: ") + strerror (errno);
        return;
      }
    gchar *dir = g_dir_make_tmp ("muhebra-XXXXXX", nullptr);
    config = dir;
    g_free (dir);
    g_setenv ("ENCHANT_CONFIG_DIR", config.c_str (), TRUE);
  }

  void
  TearDown () override
  {
    if (!config.empty ())
      {
        GDir *dir = g_dir_open (config.c_str (), 0, nullptr);
        const char *name;
        while (dir != nullptr && (name = g_dir_read_name (dir)) != nullptr)
          g_remove ((config + "/" + name).c_str ());
        if (dir != nullptr)
          g_dir_close (dir);
        g_rmdir (config.c_str ());
      }
  }
};

Environment *env = static_cast<Environment *> (::testing::AddGlobalTestEnvironment (new Environment));

class BrokerTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    ASSERT_TRUE (env->why.empty ()) << env->why;
    broker_ = enchant_broker_init ();
    ASSERT_NE (broker_, nullptr);
  }
  void
  TearDown () override
  {
    if (dict_ != nullptr)
      enchant_broker_free_dict (broker_, dict_);
    if (broker_ != nullptr)
      enchant_broker_free (broker_);
  }

  EnchantDict *
  hebrew ()
  {
    if (dict_ == nullptr)
      dict_ = enchant_broker_request_dict (broker_, "he");
    return dict_;
  }

  std::vector<std::string>
  suggest (const std::string &word)
  {
    size_t n = 99;
    char **suggs = enchant_dict_suggest (hebrew (), word.data (), word.size (), &n);
    std::vector<std::string> out;
    for (size_t i = 0; i < n; i++)
      out.emplace_back (suggs[i]);
    if (suggs != nullptr)
      enchant_dict_free_string_list (hebrew (), suggs);
    return out;
  }

  EnchantBroker *broker_ = nullptr;
  EnchantDict *dict_ = nullptr;
};

TEST_F (BrokerTest, OnlyOurProviderIsLoaded)
{
  struct Seen {
    std::vector<std::string> names, descriptions, files;
  } seen;
  enchant_broker_describe (
      broker_,
      [] (const char *name, const char *desc, const char *file, void *data) {
        auto *s = static_cast<Seen *> (data);
        s->names.emplace_back (name);
        s->descriptions.emplace_back (desc);
        s->files.emplace_back (file);
      },
      &seen);
  ASSERT_EQ (seen.names.size (), 1u);
  EXPECT_EQ (seen.names[0], "hspell");
  EXPECT_EQ (seen.descriptions[0], "Hspell Provider");
  gchar *base = g_path_get_basename (seen.files[0].c_str ());
  EXPECT_STREQ (base, "libenchant_muhebra.so");
  g_free (base);
}

TEST_F (BrokerTest, DictionaryTags)
{
  EXPECT_EQ (enchant_broker_dict_exists (broker_, "he"), 1);
  EXPECT_EQ (enchant_broker_dict_exists (broker_, "he_IL"), 1);
  EXPECT_EQ (enchant_broker_dict_exists (broker_, "en_US"), 0);
  // Another tag beginning with "he" does not exist, yet a request for it is
  // served.
  EXPECT_EQ (enchant_broker_dict_exists (broker_, "hebrew"), 0);
  EnchantDict *d = enchant_broker_request_dict (broker_, "hebrew");
  ASSERT_NE (d, nullptr);
  EXPECT_EQ (enchant_dict_check (d, SHALOM.data (), SHALOM.size ()), 0);
  enchant_broker_free_dict (broker_, d);
  EXPECT_EQ (enchant_broker_request_dict (broker_, "en_US"), nullptr);

  d = enchant_broker_request_dict (broker_, "he_IL");
  ASSERT_NE (d, nullptr);
  enchant_broker_free_dict (broker_, d);

  struct Listed {
    std::vector<std::string> tags;
  } listed;
  enchant_broker_list_dicts (
      broker_,
      [] (const char *tag, const char *, const char *, const char *, void *data) {
        static_cast<Listed *> (data)->tags.emplace_back (tag);
      },
      &listed);
  EXPECT_EQ (listed.tags, (std::vector<std::string>{ "he" }));
}

struct CheckCase {
  const char *label;
  std::string word;
  int result;
};

void
PrintTo (const CheckCase &c, std::ostream *os)
{
  *os << c.label;
}

class CheckTest : public BrokerTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P (CheckTest, Check)
{
  ASSERT_NE (hebrew (), nullptr);
  const std::string &w = GetParam ().word;
  EXPECT_EQ (enchant_dict_check (hebrew (), w.data (), w.size ()), GetParam ().result);
}

INSTANTIATE_TEST_SUITE_P (Words, CheckTest,
    ::testing::Values (CheckCase{ "correct", SHALOM, 0 }, CheckCase{ "misspelled", SHALOM_OPEN_MEM, 1 },
        CheckCase{ "geresh", GIRAFFE, 0 }, CheckCase{ "gershayim", TZAHAL, 0 },
        // Passes the Hebrew test, so hspell judges it.
        CheckCase{ "misspelled_geresh", NONSENSE_GERESH, 1 }, CheckCase{ "gimatria", GIMATRIA_15, 0 },
        // Not Hebrew: counts as correct.
        CheckCase{ "latin", "hello", 0 }, CheckCase{ "mixed", SHALOM_OPEN_MEM + "x", 0 },
        // No ISO-8859-8 form (Cyrillic): counts as correct.
        CheckCase{ "unconvertible", "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", 0 }),
    [] (const ::testing::TestParamInfo<CheckCase> &info) { return std::string (info.param.label); });

TEST_F (BrokerTest, SuggestionsComeBackInUtf8)
{
  ASSERT_NE (hebrew (), nullptr);
  std::vector<std::string> suggs = suggest (SHALOM_OPEN_MEM);
  ASSERT_FALSE (suggs.empty ());
  EXPECT_NE (std::find (suggs.begin (), suggs.end (), SHALOM), suggs.end ());
  for (const std::string &s : suggs)
    {
      EXPECT_TRUE (g_utf8_validate (s.data (), s.size (), nullptr)) << s;
      // Hebrew letters (and quote marks) only.
      for (const gchar *p = s.c_str (); *p; p = g_utf8_next_char (p))
        {
          gunichar c = g_utf8_get_char (p);
          EXPECT_TRUE ((c >= 0x05D0 && c <= 0x05EA) || c == '\'' || c == '"') << s;
        }
    }
}

TEST_F (BrokerTest, NonHebrewWordsGetNoSuggestions)
{
  ASSERT_NE (hebrew (), nullptr);
  EXPECT_TRUE (suggest ("helo").empty ());
  EXPECT_TRUE (suggest ("\xd0\xbf\xd1\x80\xd0\xb8").empty ());
}

// The provider's records, without the library between: the exact tags it
// answers for, and its string lists.
TEST (ProviderRecord, Operations)
{
  void *module = dlopen (MUHEBRA_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE (module, nullptr) << dlerror ();
  auto init = reinterpret_cast<EnchantProvider *(*) ()> (dlsym (module, "init_enchant_provider"));
  ASSERT_NE (init, nullptr);
  EnchantProvider *provider = init ();
  ASSERT_NE (provider, nullptr);
  EXPECT_STREQ (provider->identify (provider), "hspell");
  EXPECT_STREQ (provider->describe (provider), "Hspell Provider");
  struct {
    const char *tag;
    int exists;
  } tags[]
      = { { "he", 1 }, { "he_IL", 1 }, { "he_XX", 0 }, { "heb", 0 }, { "h", 0 }, { "en", 0 }, { "", 0 } };
  for (const auto &t : tags)
    EXPECT_EQ (provider->dictionary_exists (provider, t.tag), t.exists) << t.tag;

  size_t n = 0;
  char **list = provider->list_dicts (provider, &n);
  ASSERT_EQ (n, 1u);
  EXPECT_STREQ (list[0], "he");
  EXPECT_EQ (list[1], nullptr);
  g_strfreev (list);

  EXPECT_EQ (provider->request_dict (provider, "en"), nullptr);
  EXPECT_EQ (provider->request_dict (provider, "h"), nullptr);
  EnchantDict *dict = provider->request_dict (provider, "he_XX");
  ASSERT_NE (dict, nullptr);
  EXPECT_EQ (dict->check (dict, SHALOM.data (), SHALOM.size ()), 0);
  // The length bounds the word.
  const std::string two = SHALOM_OPEN_MEM + SHALOM;
  EXPECT_EQ (dict->check (dict, two.data (), SHALOM_OPEN_MEM.size ()), 1);
  const std::string other = SHALOM + SHALOM_OPEN_MEM;
  EXPECT_EQ (dict->check (dict, other.data (), SHALOM.size ()), 0);
  size_t count = 77;
  EXPECT_EQ (dict->suggest (dict, "abc", 3, &count), nullptr);
  EXPECT_EQ (count, 77u); // not touched for a non-Hebrew word
  provider->dispose_dict (provider, dict);
  provider->dispose (provider);
  dlclose (module);
}

// With the word list gone (an empty folder mounted over hspell's), there is
// nothing to list and a request fails with the provider's error.
TEST (MissingWordList, NoDictionaries)
{
  ASSERT_TRUE (env->why.empty ()) << env->why;
  pid_t pid = fork ();
  ASSERT_GE (pid, 0);
  if (pid == 0)
    {
      int code = 0;
      if (unshare (CLONE_NEWNS) != 0 || mount ("tmpfs", HSPELL_WORD_LIST_DIR, "tmpfs", 0, nullptr) != 0)
        _exit (10);
      EnchantBroker *broker = enchant_broker_init ();
      int listed = 0;
      enchant_broker_list_dicts (
          broker,
          [] (const char *, const char *, const char *, const char *, void *data) { ++*(int *) data; },
          &listed);
      if (listed != 0)
        code |= 1;
      if (enchant_broker_request_dict (broker, "he") != nullptr)
        code |= 2;
      const char *err = enchant_broker_get_error (broker);
      if (err == nullptr || strstr (err, "can't create new dict.") == nullptr)
        code |= 4;
      enchant_broker_free (broker);
      _exit (code);
    }
  int status = 0;
  ASSERT_EQ (waitpid (pid, &status, 0), pid);
  ASSERT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 0) << "10: no namespace; bit 1: listed; 2: served; 4: error text";
}

} // namespace
