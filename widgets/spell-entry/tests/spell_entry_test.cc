// The spell-checking entry on a private X display, with Enchant's hunspell
// provider over Debian's English dictionary and a small German one of the
// test's own.
#include <xegontal/lojiva-spell-entry.h>

#include <gtest/gtest.h>

#include <enchant.h>
#include <fcntl.h>
#include <libintl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "xvfb-environment.h"

namespace {

// An unopened path leaves the stream in a failed state, so the result is false. The stream is
// flushed and closed on return, so a short text goes out as one write, which the /proc id maps
// need.
bool
write_file (const std::string &path, const std::string &text)
{
  std::ofstream out (path);
  out << text;
  return bool (out);
}

// Enchant loads every provider of its module folder; the tests see only
// the hunspell provider, through a private mount over that folder.
bool
hide_other_providers (std::string &why)
{
  // A private mount namespace alone needs privileges. Without them the fallback adds a user
  // namespace, in which the process holds the rights to mount. The kernel refuses a new user
  // namespace to a process with several threads, so this must run before anything starts a thread.
  if (unshare (CLONE_NEWNS) != 0)
    {
      // The ids are read before entering the user namespace; afterwards, with no map written yet,
      // the calls would give the overflow ids instead.
      uid_t uid = getuid ();
      gid_t gid = getgid ();
      if (unshare (CLONE_NEWUSER | CLONE_NEWNS) != 0)
        {
          why = std::string ("unshare: ") + strerror (errno);
          return false;
        }
      // The kernel accepts a gid map from an unprivileged process only after setgroups has been
      // denied, so this write must come before the one to gid_map.
      write_file ("/proc/self/setgroups", "deny");
      // The fields are the id inside, the id outside and the count. For uid 1000 the line is "0
      // 1000 1": root inside stands for that one user outside.
      write_file ("/proc/self/uid_map", "0 " + std::to_string (uid) + " 1");
      write_file ("/proc/self/gid_map", "0 " + std::to_string (gid) + " 1");
    }
  // Making the whole tree private first keeps the bind mount from propagating to the rest of the
  // system. The bind then lays the test's provider folder over Enchant's module folder for this
  // process and its children.
  if (mount ("none", "/", NULL, MS_REC | MS_PRIVATE, NULL) != 0
      || mount (TEST_PROVIDER_DIR, ENCHANT_MODULE_DIR, NULL, MS_BIND, NULL) != 0)
    {
      why = std::string ("mount: ") + strerror (errno);
      return false;
    }
  return true;
}

// Process-wide setup, run once before the first test: it hides the other providers, prepares the
// configuration folder and then starts the base environment. The order matters, because the
// variables and mounts must be in place before any test creates a broker. When a step fails, the
// fixture reports the text in "why".
class Environment : public test_support::XvfbEnvironment {
public:
  // Path of the private folder; it stays empty when SetUp stops before making it, and TearDown
  // then has nothing to remove. Tests read Enchant's personal word list from here.
  std::string config;

  void
  SetUp () override
  {
    // A child started by the test without tables inherits the mount namespace of its parent, so it
    // must not try to set up the mount again.
    if (!g_getenv ("XEGONTAL_TEST_CHILD") && !hide_other_providers (why))
      return;
    // Personal word lists and the German dictionary live in a private
    // configuration folder.
    gchar *dir = g_dir_make_tmp ("xegontal-XXXXXX", NULL);
    config = dir;
    g_free (dir);
    // Enchant takes its user folder from this variable, so both the entry's broker and the brokers
    // the tests open themselves share these word lists.
    g_setenv ("ENCHANT_CONFIG_DIR", config.c_str (), TRUE);
    std::string hunspell = config + "/hunspell";
    g_mkdir_with_parents (hunspell.c_str (), 0700);
    // The affix file sets only the encoding and has no affix rules, so the German dictionary knows
    // exactly the forms listed below.
    write_file (hunspell + "/de_DE.aff", "SET UTF-8\n");
    // The first line of a hunspell word list is the word count, here 3. The literal is split after
    // \x9c because "b" and "e" are hex digits and would otherwise be read as part of the escape.
    write_file (hunspell + "/de_DE.dic", "3\nHaus\nBaum\n\xc3\x9c"
                                         "bel\n");
    g_setenv ("LANGUAGE", "en_US", TRUE);

    test_support::XvfbEnvironment::SetUp ();
    if (!ready)
      return;
    // From here on an unexpected warning or critical message aborts the run, so each test also
    // checks that the widget stays quiet. Messages announced with g_test_expect_message are
    // exempt.
    g_log_set_always_fatal (static_cast<GLogLevelFlags> (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
  }

  void
  TearDown () override
  {
    test_support::XvfbEnvironment::TearDown ();
    if (!config.empty ())
      {
        std::string command = "rm -rf '" + config + "'";
        if (system (command.c_str ()) != 0)
          fprintf (stderr, "could not remove %s\n", config.c_str ());
      }
  }
};

// Registered during static initialisation, before the tests run. GoogleTest owns and deletes the
// object; this pointer is borrowed so that the fixtures can read its state.
auto *environment = static_cast<Environment *> (::testing::AddGlobalTestEnvironment (new Environment));

// Takes over the list and its strings: it copies them and then frees both, so pass only lists the
// caller owns. A NULL list gives an empty vector. Lists of literals must not come here.
std::vector<std::string>
strings (GSList *list)
{
  std::vector<std::string> out;
  for (GSList *l = list; l; l = l->next)
    out.push_back (static_cast<const char *> (l->data));
  g_slist_free_full (list, g_free);
  return out;
}

// Shared steps of the tests: make_entry creates the entry, show puts it in a window, and the
// helpers below read its underlines and menus as plain strings that can be compared. Tests that
// need no display of text skip show.
class SpellEntryTest : public ::testing::Test {
protected:
  // Set by show; from then on the window owns the entry, and destroying it is enough to release
  // both.
  GtkWidget *window = nullptr;
  // Holds a floating reference until show adds the entry to the window. Code that destroys the
  // window early must reset both pointers.
  LojivaSpellEntry *entry = nullptr;

  void
  SetUp () override
  {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
    // display.
    ASSERT_TRUE (environment->ready) << environment->why;
  }
  void
  TearDown () override
  {
    // An entry that never got a window still has its floating reference; sinking it turns that
    // into an ordinary one, which the unref then drops. Doing so after the window was destroyed
    // would touch a dead object.
    if (window)
      gtk_widget_destroy (window);
    else if (entry)
      g_object_unref (g_object_ref_sink (entry));
    pump ();
  }
  static void
  pump ()
  {
    // Runs the queued events and idles until none is left, and returns at once when there are
    // none. It does not wait for replies still on their way from the X server.
    while (gtk_events_pending ())
      gtk_main_iteration ();
  }
  void
  make_entry (const char *languages = "en_US")
  {
    // The variable must be set before the entry is created, since its default dictionaries follow
    // the user's languages. Setting it on each call also undoes what an earlier test chose.
    g_setenv ("LANGUAGE", languages, TRUE);
    // gettext keeps the translations it found until told that the
    // languages changed.
    textdomain (textdomain (NULL));
    entry = LOJIVA_SPELL_ENTRY (lojiva_spell_entry_new ());
  }
  void
  show ()
  {
    // Needs an entry from make_entry. The container sinks the entry's floating reference, and the
    // pump lets the window be mapped and drawn before the test goes on.
    window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (entry));
    gtk_widget_show_all (window);
    pump ();
  }
  // The byte ranges of the text that carry an error underline.
  std::vector<std::string>
  underlined ()
  {
    std::vector<std::string> out;
    // The list belongs to the layout and is not freed here. A layout without attributes has no
    // underline, hence the empty result.
    PangoAttrList *attrs = pango_layout_get_attributes (gtk_entry_get_layout (GTK_ENTRY (entry)));
    if (!attrs)
      return out;
    const gchar *text = gtk_entry_get_text (GTK_ENTRY (entry));
    // Pango returns a new list of copied attributes, so both the list and its members are freed
    // below.
    GSList *all = pango_attr_list_get_attributes (attrs);
    for (GSList *l = all; l; l = l->next)
      {
        auto attr = static_cast<PangoAttribute *> (l->data);
        // The value is checked as well as the type, because other underline styles are not
        // spelling errors. The indexes count bytes: in "hello wrold" the range 6 to 11 cuts out
        // "wrold".
        if (attr->klass->type == PANGO_ATTR_UNDERLINE
            && reinterpret_cast<PangoAttrInt *> (attr)->value == PANGO_UNDERLINE_ERROR)
          out.push_back (std::string (text + attr->start_index, attr->end_index - attr->start_index));
      }
    g_slist_free_full (all, reinterpret_cast<GDestroyNotify> (pango_attribute_destroy));
    return out;
  }
  // The labels of a menu's items ("-" for a separator), with a submenu's
  // labels in brackets.
  static std::string
  describe (GtkWidget *menu)
  {
    // Items are joined with "|". A menu with item A, whose submenu has B and C, then a separator
    // and D, reads "A[B|C]|-|D".
    std::string out;
    GList *children = gtk_container_get_children (GTK_CONTAINER (menu));
    for (GList *l = children; l; l = l->next)
      {
        if (!out.empty ())
          out += "|";
        GtkWidget *item = GTK_WIDGET (l->data);
        // A separator is itself a menu item, so it must be recognised before its label is asked
        // for.
        if (GTK_IS_SEPARATOR_MENU_ITEM (item))
          {
            out += "-";
            continue;
          }
        const gchar *label = gtk_menu_item_get_label (GTK_MENU_ITEM (item));
        out += label ? label : "";
        GtkWidget *submenu = gtk_menu_item_get_submenu (GTK_MENU_ITEM (item));
        // The recursion follows submenus to any depth, which the nested "More..." menus rely on.
        if (submenu)
          out += "[" + describe (submenu) + "]";
      }
    g_list_free (children);
    return out;
  }
  // Builds the context menu for the word at the cursor.
  GtkWidget *
  context_menu ()
  {
    // "popup-menu" is the signal of the keyboard menu key, so it stands for a request at the
    // cursor rather than at a pointer position. It goes first; the second signal then fills a menu
    // that the test holds itself.
    gboolean handled = FALSE;
    g_signal_emit_by_name (entry, "popup-menu", &handled);
    GtkWidget *menu = gtk_menu_new ();
    // Turns the floating reference into one the caller owns. Every caller drops it with
    // g_object_unref, and until then the items found in the menu stay valid.
    g_object_ref_sink (menu);
    g_signal_emit_by_name (entry, "populate-popup", menu);
    return menu;
  }
  static GtkWidget *
  item_labelled (GtkWidget *menu, const std::string &label)
  {
    // Looks at the direct items only, so an item of a submenu needs that submenu passed in. The
    // result is borrowed from the menu and is null when no label matches; of equal labels the last
    // one wins.
    GtkWidget *found = nullptr;
    GList *children = gtk_container_get_children (GTK_CONTAINER (menu));
    for (GList *l = children; l; l = l->next)
      if (GTK_IS_MENU_ITEM (l->data) && gtk_menu_item_get_label (GTK_MENU_ITEM (l->data))
          && label == gtk_menu_item_get_label (GTK_MENU_ITEM (l->data)))
        found = GTK_WIDGET (l->data);
    g_list_free (children);
    return found;
  }
};

// What Enchant itself says of a word in a dictionary.
bool
enchant_knows (const char *tag, const char *word)
{
  // A fresh broker gives an answer independent of the entry under test.
  EnchantBroker *broker = enchant_broker_init ();
  EnchantDict *dict = enchant_broker_request_dict (broker, tag);
  // The length -1 means the word ends at its NUL. Enchant returns 0 for a known word, a positive
  // number for an unknown one and a negative one for an error, so errors and a missing dictionary
  // both count as not known.
  bool known = dict && enchant_dict_check (dict, word, -1) == 0;
  if (dict)
    enchant_broker_free_dict (broker, dict);
  enchant_broker_free (broker);
  return known;
}

TEST_F (SpellEntryTest, OnlyTheHunspellProviderIsLoaded)
{
  gchar *out = NULL;
  ASSERT_TRUE (g_file_get_contents ("/proc/self/mountinfo", &out, NULL, NULL));
  g_free (out);
  GDir *dir = g_dir_open (ENCHANT_MODULE_DIR, 0, NULL);
  ASSERT_NE (dir, nullptr);
  // The names are copied because the strings belong to the open GDir.
  std::vector<std::string> names;
  while (const char *name = g_dir_read_name (dir))
    names.push_back (name);
  g_dir_close (dir);
  // The whole list is compared, so any further module in the folder fails the test. With a single
  // expected name the reading order does not matter.
  EXPECT_EQ (names, (std::vector<std::string>{ "enchant_hunspell.so" }));
}

TEST_F (SpellEntryTest, DefaultLanguagesFollowTheUsersLanguages)
{
  // Several elements of this list point to German, yet the expected result names the dictionary
  // once.
  make_entry ("de_DE.UTF-8:de_DE:de:C");
  EXPECT_EQ (
      strings (lojiva_spell_entry_get_active_languages (entry)), (std::vector<std::string>{ "de_DE" }));
  EXPECT_TRUE (lojiva_spell_entry_language_is_active (entry, "de_DE"));
  EXPECT_FALSE (lojiva_spell_entry_language_is_active (entry, "en_US"));
  // This lists the dictionaries that can be activated, so en_US must appear although it is not
  // active here.
  std::vector<std::string> all = strings (lojiva_spell_entry_get_languages (entry));
  EXPECT_NE (std::find (all.begin (), all.end (), "en_US"), all.end ());
  EXPECT_NE (std::find (all.begin (), all.end (), "de_DE"), all.end ());
}

TEST_F (SpellEntryTest, NoMatchingLanguageFallsBackToEnglish)
{
  // The German dictionary's tag is "de_DE"; a bare "de" is expected not to select it, which leaves
  // the English fallback.
  make_entry ("de");
  std::vector<std::string> active = strings (lojiva_spell_entry_get_active_languages (entry));
  ASSERT_EQ (active.size (), 1u);
  // Only the language part is compared, so any regional English dictionary satisfies the test.
  EXPECT_EQ (active[0].substr (0, 2), "en");
}

TEST_F (SpellEntryTest, UnderlinesWhatTheDictionaryDoesNotKnow)
{
  make_entry ();
  show ();
  // "3rdx" begins with a digit and is expected to stay without an underline. The literal is split
  // so that "be" is not taken into the hex escape.
  const char *text = "hello wrold 3rdx \xc3\x9c"
                     "berqq fine";
  // Confirms with Enchant the premises of the test, so that a different dictionary fails here
  // rather than in the comparison of underlines.
  ASSERT_FALSE (enchant_knows ("en_US", "wrold"));
  ASSERT_TRUE (enchant_knows ("en_US", "hello"));
  gtk_entry_set_text (GTK_ENTRY (entry), text);
  pump ();
  EXPECT_EQ (underlined (), (std::vector<std::string>{ "wrold", "\xc3\x9c"
                                                                "berqq" }));

  // Words a handler finds correct are never looked up.
  std::vector<std::string> asked;
  // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK can cast. The
  // handler returns FALSE for "wrold", which settles the word as correct, and TRUE for "hello",
  // which leaves it to the dictionary; that knows it, so neither is underlined.
  auto handler = +[] (LojivaSpellEntry *, const gchar *word, gpointer data) {
    static_cast<std::vector<std::string> *> (data)->push_back (word);
    return (gboolean) (strcmp (word, "wrold") != 0);
  };
  gulong id = g_signal_connect (entry, "word_check", G_CALLBACK (handler), &asked);
  gtk_entry_set_text (GTK_ENTRY (entry), "wrold hello");
  pump ();
  EXPECT_EQ (asked, (std::vector<std::string>{ "wrold", "hello" }));
  EXPECT_TRUE (underlined ().empty ());
  // The handler writes to a local vector, so it must be gone before the entry is torn down after
  // the test body.
  g_signal_handler_disconnect (entry, id);
}

TEST_F (SpellEntryTest, CheckingCanBeTurnedOff)
{
  make_entry ();
  show ();
  EXPECT_TRUE (lojiva_spell_entry_get_checked (entry));
  gboolean checked = FALSE;
  g_object_get (entry, "checked", &checked, NULL);
  EXPECT_TRUE (checked);
  gtk_entry_set_text (GTK_ENTRY (entry), "wrold");
  pump ();
  EXPECT_EQ (underlined ().size (), 1u);
  // There is no pump between this change and the checks below: the underlines must follow the
  // property at once, and likewise the setter that turns checking on again.
  g_object_set (entry, "checked", FALSE, NULL);
  EXPECT_FALSE (lojiva_spell_entry_is_checked (entry));
  EXPECT_TRUE (underlined ().empty ());
  lojiva_spell_entry_set_checked (entry, TRUE);
  EXPECT_EQ (underlined ().size (), 1u);
}

TEST_F (SpellEntryTest, LanguagesActivateAndDeactivate)
{
  make_entry ();
  GError *error = NULL;
  EXPECT_FALSE (lojiva_spell_entry_activate_language (entry, "xx_YY", &error));
  // Fatal, because the next lines read the error.
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, LOJIVA_SPELL_ERROR, 0));
  EXPECT_STREQ (error->message, "enchant error for language: xx_YY");
  // A GError pointer must be NULL again before it is passed to another call.
  g_clear_error (&error);
  EXPECT_EQ (g_quark_to_string (LOJIVA_SPELL_ERROR), std::string ("lojiva-spell-error-quark"));

  EXPECT_TRUE (lojiva_spell_entry_activate_language (entry, "de_DE", &error));
  // A newly activated language joins at the end, so the order is that of activation.
  EXPECT_EQ (strings (lojiva_spell_entry_get_active_languages (entry)),
      (std::vector<std::string>{ "en_US", "de_DE" }));
  lojiva_spell_entry_deactivate_language (entry, "en_US");
  // Deactivating a language that is not active is accepted and changes nothing.
  lojiva_spell_entry_deactivate_language (entry, "fr_FR");
  EXPECT_EQ (
      strings (lojiva_spell_entry_get_active_languages (entry)), (std::vector<std::string>{ "de_DE" }));

  // The list holds string literals, not copies, so below only its links are freed with
  // g_slist_free.
  GSList *wanted = g_slist_append (NULL, (gpointer) "en_US");
  wanted = g_slist_append (wanted, (gpointer) "xx_YY");
  // One bad tag makes the call return FALSE, but the good ones still take effect: en_US replaces
  // de_DE although xx_YY failed.
  EXPECT_FALSE (lojiva_spell_entry_set_active_languages (entry, wanted, &error));
  g_clear_error (&error);
  EXPECT_EQ (
      strings (lojiva_spell_entry_get_active_languages (entry)), (std::vector<std::string>{ "en_US" }));
  g_slist_free (wanted);
  // NULL stands for all languages.
  lojiva_spell_entry_deactivate_language (entry, NULL);
  EXPECT_TRUE (strings (lojiva_spell_entry_get_active_languages (entry)).empty ());
}

// Enchant gives the same dictionary for other spellings of a tag: the
// entry keeps it once, so that it shows once in the menu and one
// deactivation ends it.
TEST_F (SpellEntryTest, OtherSpellingsOfAnActiveTagAddNothing)
{
  make_entry ();
  ASSERT_EQ (
      strings (lojiva_spell_entry_get_active_languages (entry)), (std::vector<std::string>{ "en_US" }));
  for (const char *spelling : { "en_US", "en-US", "en_US.UTF-8", "EN_us" })
    {
      GError *error = NULL;
      EXPECT_TRUE (lojiva_spell_entry_activate_language (entry, spelling, &error)) << spelling;
      EXPECT_EQ (error, nullptr) << spelling;
      g_clear_error (&error);
      EXPECT_EQ (
          strings (lojiva_spell_entry_get_active_languages (entry)), (std::vector<std::string>{ "en_US" }))
          << spelling;
    }
  // Three tags name two dictionaries. The second spelling of German is dropped without an error,
  // and the result follows the first mention of each: de_DE, then en_US, stored under their
  // canonical tags.
  GSList *wanted = g_slist_append (NULL, (gpointer) "de_DE");
  wanted = g_slist_append (wanted, (gpointer) "de-DE");
  wanted = g_slist_append (wanted, (gpointer) "en-US");
  EXPECT_TRUE (lojiva_spell_entry_set_active_languages (entry, wanted, NULL));
  g_slist_free (wanted);
  EXPECT_EQ (strings (lojiva_spell_entry_get_active_languages (entry)),
      (std::vector<std::string>{ "de_DE", "en_US" }));
  lojiva_spell_entry_deactivate_language (entry, "de_DE");
  lojiva_spell_entry_deactivate_language (entry, "en_US");
  EXPECT_TRUE (strings (lojiva_spell_entry_get_active_languages (entry)).empty ());
}

TEST_F (SpellEntryTest, LanguageNamesComeFromTheTables)
{
  make_entry ();
  // The cases cover a language with a country, a language alone, which gets no parentheses, and
  // codes without a name, which are shown as they are: "qq_ZZ" becomes "qq (ZZ)".
  struct {
    const char *tag, *name;
  } cases[] = {
    { "pt_BR", "Portuguese (Brazil)" },
    { "de", "German" },
    { "en_US", "English (United States)" },
    { "qq_ZZ", "qq (ZZ)" },
  };
  for (const auto &c : cases)
    {
      gchar *name = lojiva_spell_entry_get_language_name (entry, c.tag);
      EXPECT_STREQ (name, c.name) << c.tag;
      g_free (name);
    }
}

// Without the tables beside the library, they are read where iso-codes
// itself installs them, without a warning.
TEST_F (SpellEntryTest, LanguageNamesWithoutTablesBesideTheLibrary)
{
  // The test runs in two processes. The parent starts its own binary again with this variable set;
  // the child takes this branch, prints the names for the parent to read and returns before it
  // could start another child.
  if (g_getenv ("XEGONTAL_TEST_CHILD"))
    {
      make_entry ();
      for (const char *tag : { "pt_BR", "en_US" })
        {
          gchar *name = lojiva_spell_entry_get_language_name (entry, tag);
          printf ("%s=%s\n", tag, name);
          g_free (name);
        }
      return;
    }
  // A copy of the library in a folder with nothing beside it.
  gchar *dir = g_dir_make_tmp ("xegontal-lib-XXXXXX", NULL);
  // The extra level keeps the folder around "lib" empty too, so a path relative to the library's
  // own folder finds no tables either.
  std::string lib = std::string (dir) + "/lib";
  g_mkdir_with_parents (lib.c_str (), 0700);
  std::string copy = "cp '" XEGONTAL_LIBRARY "' '" + lib + "/" XEGONTAL_SONAME "'";
  ASSERT_EQ (system (copy.c_str ()), 0);
  // Resolved here and not in the command, where /proc/self would mean a process started by the
  // shell.
  gchar *self = g_file_read_link ("/proc/self/exe", NULL);
  // The library path makes the child load the copy, and the filter limits it to this one test.
  // Standard error is merged into the pipe so that warnings can be searched for as well.
  std::string command = "XEGONTAL_TEST_CHILD=1 LD_LIBRARY_PATH='" + lib + "' '" + self
                        + "' --gtest_filter=SpellEntryTest.LanguageNamesWithoutTablesBesideTheLibrary 2>&1";
  g_free (self);
  FILE *child = popen (command.c_str (), "r");
  ASSERT_NE (child, nullptr);
  std::string output;
  char buffer[256];
  // Lines longer than the buffer arrive in pieces and are joined again by appending. Reading to
  // the end also keeps the child from blocking on a full pipe before pclose waits for it.
  while (fgets (buffer, sizeof buffer, child))
    output += buffer;
  // The status is 0 only when the child exited normally with its test passed; an abort on a fatal
  // warning shows up here too.
  EXPECT_EQ (pclose (child), 0) << output;
  EXPECT_NE (output.find ("pt_BR=Portuguese (Brazil)\n"), std::string::npos) << output;
  EXPECT_NE (output.find ("en_US=English (United States)\n"), std::string::npos) << output;
  EXPECT_EQ (output.find ("WARNING"), std::string::npos) << output;
  EXPECT_EQ (output.find ("Failed"), std::string::npos) << output;
  std::string clean = std::string ("rm -rf '") + dir + "'";
  EXPECT_EQ (system (clean.c_str ()), 0);
  g_free (dir);
}

TEST_F (SpellEntryTest, ContextMenuOfAMisspeltWord)
{
  make_entry ();
  show ();
  gtk_entry_set_text (GTK_ENTRY (entry), "hello wrold");
  // -1 moves the cursor behind the last character. A cursor directly after a word still selects
  // that word for the menu.
  gtk_editable_set_position (GTK_EDITABLE (entry), -1);
  GtkWidget *menu = context_menu ();
  std::string shown = describe (menu);
  // rfind with position 0 can match at the start only, so this checks that the suggestions come
  // first.
  EXPECT_EQ (shown.rfind ("Spelling Suggestions[", 0), 0u) << shown;
  // The test's menu was empty before, so the final "-" is the separator that divides the spelling
  // items from whatever a menu already holds.
  EXPECT_NE (shown.find ("]|-|Add \"wrold\" to Dictionary|Ignore All|-"), std::string::npos) << shown;

  // The suggestions are Enchant's, in its order.
  EnchantBroker *broker = enchant_broker_init ();
  EnchantDict *dict = enchant_broker_request_dict (broker, "en_US");
  size_t n = 0;
  char **suggestions = enchant_dict_suggest (dict, "wrold", -1, &n);
  ASSERT_GT (n, 0u);
  GtkWidget *submenu
      = gtk_menu_item_get_submenu (GTK_MENU_ITEM (item_labelled (menu, "Spelling Suggestions")));
  GtkWidget *first = item_labelled (submenu, suggestions[0]);
  ASSERT_NE (first, nullptr) << describe (submenu);
  // Copied because the suggestion list is freed before the comparison below.
  std::string replacement = suggestions[0];
  enchant_dict_free_string_list (dict, suggestions);
  enchant_broker_free_dict (broker, dict);
  enchant_broker_free (broker);

  // Replacing the word at the end of the text keeps the cursor at the end.
  gtk_menu_item_activate (GTK_MENU_ITEM (first));
  EXPECT_EQ (gtk_entry_get_text (GTK_ENTRY (entry)), "hello " + replacement);
  // Cursor positions count characters, not bytes, hence the UTF-8 length.
  EXPECT_EQ (gtk_editable_get_position (GTK_EDITABLE (entry)),
      (gint) g_utf8_strlen (gtk_entry_get_text (GTK_ENTRY (entry)), -1));
  g_object_unref (menu);

  // A correct word gets no spelling items.
  gtk_editable_set_position (GTK_EDITABLE (entry), 2);
  menu = context_menu ();
  EXPECT_EQ (item_labelled (menu, "Spelling Suggestions"), nullptr);
  g_object_unref (menu);
}

// A right click marks the word under the pointer, wherever the cursor is.
TEST_F (SpellEntryTest, RightClickMarksTheWordUnderThePointer)
{
  make_entry ();
  show ();
  gtk_entry_set_text (GTK_ENTRY (entry), "hello wrold fine");
  gtk_editable_set_position (GTK_EDITABLE (entry), 0);
  pump ();
  // The middle of "wrold" (bytes 6 to 11) on the layout.
  PangoLayout *layout = gtk_entry_get_layout (GTK_ENTRY (entry));
  PangoRectangle from, to;
  // Pango measures in its own units. The left edge of byte 6 is the start of the word and that of
  // byte 11 its end, so their mean divided by PANGO_SCALE is the middle of the word in pixels.
  pango_layout_index_to_pos (layout, 6, &from);
  pango_layout_index_to_pos (layout, 11, &to);
  double x = (from.x + to.x) / 2.0 / PANGO_SCALE;

  // The entry draws its text in a child window of its own, recognised by its user data pointing
  // back to the entry. The button event must name that window for its coordinates to refer to the
  // text.
  GdkWindow *text_area = nullptr;
  GList *children = gdk_window_get_children (gtk_widget_get_window (GTK_WIDGET (entry)));
  for (GList *l = children; l; l = l->next)
    {
      gpointer owner = nullptr;
      gdk_window_get_user_data (GDK_WINDOW (l->data), &owner);
      if (owner == entry)
        text_area = GDK_WINDOW (l->data);
    }
  g_list_free (children);
  ASSERT_NE (text_area, nullptr);

  std::string shown;
  auto capture = +[] (GtkEntry *, GtkWidget *menu, gpointer data) {
    *static_cast<std::string *> (data) = describe (menu);
  };
  // Connected to run after the default handlers, so the menu is described once the entry has added
  // its items.
  gulong id = g_signal_connect_after (entry, "populate-popup", G_CALLBACK (capture), &shown);
  GdkEvent *event = gdk_event_new (GDK_BUTTON_PRESS);
  // gdk_event_free drops a reference on the event's window, so the event needs one of its own.
  event->button.window = GDK_WINDOW (g_object_ref (text_area));
  event->button.button = GDK_BUTTON_SECONDARY;
  event->button.x = x;
  event->button.y = 5;
  event->button.time = GDK_CURRENT_TIME;
  GdkSeat *seat = gdk_display_get_default_seat (gdk_display_get_default ());
  // An event made by hand names no device; the seat's pointer is filled in, as a real click would
  // have it.
  gdk_event_set_device (event, gdk_seat_get_pointer (seat));
  gtk_widget_event (GTK_WIDGET (entry), event);
  gdk_event_free (event);
  // The entry asks the clipboard what it holds before it fills the menu.
  for (int i = 0; i < 100 && shown.empty (); i++)
    {
      gdk_display_sync (gdk_display_get_default ());
      while (g_main_context_iteration (NULL, FALSE))
        ;
    }
  g_signal_handler_disconnect (entry, id);
  EXPECT_NE (shown.find ("Add \"wrold\" to Dictionary"), std::string::npos) << shown;
}

TEST_F (SpellEntryTest, AddingAndIgnoringWords)
{
  make_entry ();
  show ();
  gtk_entry_set_text (GTK_ENTRY (entry), "zorvish");
  gtk_editable_set_position (GTK_EDITABLE (entry), 0);
  EXPECT_EQ (underlined (), (std::vector<std::string>{ "zorvish" }));
  GtkWidget *menu = context_menu ();
  // With one active dictionary the item itself adds the word. The underline must go without the
  // text being edited again.
  gtk_menu_item_activate (GTK_MENU_ITEM (item_labelled (menu, "Add \"zorvish\" to Dictionary")));
  g_object_unref (menu);
  EXPECT_TRUE (underlined ().empty ());
  // The personal word list went to the private configuration folder.
  gchar *contents = NULL;
  // Enchant names the personal word list after the dictionary's tag.
  std::string list = environment->config + "/en_US.dic";
  ASSERT_TRUE (g_file_get_contents (list.c_str (), &contents, NULL, NULL)) << list;
  EXPECT_NE (strstr (contents, "zorvish"), nullptr);
  g_free (contents);

  gtk_entry_set_text (GTK_ENTRY (entry), "quxblat");
  gtk_editable_set_position (GTK_EDITABLE (entry), 0);
  menu = context_menu ();
  gtk_menu_item_activate (GTK_MENU_ITEM (item_labelled (menu, "Ignore All")));
  g_object_unref (menu);
  EXPECT_TRUE (underlined ().empty ());
}

TEST_F (SpellEntryTest, AWordWithoutSuggestions)
{
  make_entry ();
  show ();
  const char *word = "xqzvbnmkjhgf";
  EnchantBroker *broker = enchant_broker_init ();
  EnchantDict *dict = enchant_broker_request_dict (broker, "en_US");
  size_t n = 0;
  char **suggestions = enchant_dict_suggest (dict, word, -1, &n);
  // Without suggestions Enchant may return NULL, so the list is freed only when there is one.
  if (suggestions)
    enchant_dict_free_string_list (dict, suggestions);
  enchant_broker_free_dict (broker, dict);
  enchant_broker_free (broker);
  // Confirms the premise: the word must have no suggestion for the placeholder to appear.
  ASSERT_EQ (n, 0u);
  gtk_entry_set_text (GTK_ENTRY (entry), word);
  gtk_editable_set_position (GTK_EDITABLE (entry), 0);
  GtkWidget *menu = context_menu ();
  GtkWidget *submenu
      = gtk_menu_item_get_submenu (GTK_MENU_ITEM (item_labelled (menu, "Spelling Suggestions")));
  GList *items = gtk_container_get_children (GTK_CONTAINER (submenu));
  ASSERT_EQ (g_list_length (items), 1u);
  GtkWidget *item = GTK_WIDGET (items->data);
  // Frees the list only; the item still belongs to the submenu.
  g_list_free (items);
  EXPECT_FALSE (gtk_widget_get_sensitive (item));
  GtkWidget *label = gtk_bin_get_child (GTK_BIN (item));
  // gtk_label_get_label gives the text with its markup and gtk_label_get_text the text as shown.
  // Checking both proves that the markup is interpreted and not displayed.
  EXPECT_STREQ (gtk_label_get_label (GTK_LABEL (label)), "<i>(no suggestions)</i>");
  EXPECT_STREQ (gtk_label_get_text (GTK_LABEL (label)), "(no suggestions)");
  g_object_unref (menu);
}

// Ten suggestions per menu, the rest behind "More...".
TEST_F (SpellEntryTest, ManySuggestionsGoBehindMore)
{
  make_entry ();
  // The personal word list adds its own close words to the suggestions.
  EnchantBroker *broker = enchant_broker_init ();
  EnchantDict *dict = enchant_broker_request_dict (broker, "en_US");
  // Adds the 25 words "teha" to "tehy", each one letter away from "teh". They are stored in the
  // personal list in the private folder.
  for (char c = 'a'; c <= 'y'; c++)
    {
      std::string word = std::string ("teh") + c;
      enchant_dict_add (dict, word.c_str (), -1);
    }
  enchant_broker_free_dict (broker, dict);
  enchant_broker_free (broker);
  // The entry opened its dictionary before the words were added. Closing and activating it again
  // gives it one that has read them.
  lojiva_spell_entry_deactivate_language (entry, NULL);
  ASSERT_TRUE (lojiva_spell_entry_activate_language (entry, "en_US", NULL));
  show ();
  gtk_entry_set_text (GTK_ENTRY (entry), "teh");
  gtk_editable_set_position (GTK_EDITABLE (entry), 0);

  broker = enchant_broker_init ();
  dict = enchant_broker_request_dict (broker, "en_US");
  size_t n = 0;
  char **suggestions = enchant_dict_suggest (dict, "teh", -1, &n);
  std::vector<std::string> want (suggestions, suggestions + n);
  enchant_dict_free_string_list (dict, suggestions);
  enchant_broker_free_dict (broker, dict);
  enchant_broker_free (broker);
  // More than 20 words are needed for a second "More..." inside the first, since a new level
  // starts at index 10 and again at index 20.
  ASSERT_GT (want.size (), 20u);

  // The expected layout, built from Enchant's list independently.
  std::string expected;
  int opened = 0;
  for (size_t i = 0; i < want.size (); i++)
    {
      // With 21 words, the first ten are followed by "|-|More...[" and the next ten by another
      // one, which holds the last word.
      if (i > 0 && i % 10 == 0)
        {
          expected += "|-|More...[";
          opened++;
        }
      else if (i > 0)
        expected += "|";
      expected += want[i];
    }
  // "More..." is the last item of its menu, so all opened levels close together at the end; 21
  // words give "]]".
  expected += std::string (opened, ']');

  GtkWidget *menu = context_menu ();
  GtkWidget *submenu
      = gtk_menu_item_get_submenu (GTK_MENU_ITEM (item_labelled (menu, "Spelling Suggestions")));
  EXPECT_EQ (describe (submenu), expected);
  g_object_unref (menu);
}

TEST_F (SpellEntryTest, SeveralDictionariesGetOneItemEach)
{
  make_entry ();
  ASSERT_TRUE (lojiva_spell_entry_activate_language (entry, "de_DE", NULL));
  show ();
  // The word must be unknown to both dictionaries, one letter away from the "Haus" of the test's
  // German list.
  gtk_entry_set_text (GTK_ENTRY (entry), "Hauss");
  gtk_editable_set_position (GTK_EDITABLE (entry), 0);
  GtkWidget *menu = context_menu ();
  // With several active dictionaries this item does not add the word itself but opens a submenu
  // with one target for each, in order of activation.
  GtkWidget *add = item_labelled (menu, "Add \"Hauss\" to Dictionary");
  ASSERT_NE (add, nullptr);
  GtkWidget *targets = gtk_menu_item_get_submenu (GTK_MENU_ITEM (add));
  ASSERT_NE (targets, nullptr);
  EXPECT_EQ (describe (targets), "English (United States)|German (Germany)");
  GtkWidget *suggestions
      = gtk_menu_item_get_submenu (GTK_MENU_ITEM (item_labelled (menu, "Spelling Suggestions")));
  std::string shown = describe (suggestions);
  EXPECT_EQ (shown.rfind ("English (United States)[", 0), 0u) << shown;
  // The open bracket directly before "Haus" makes it the first German suggestion.
  EXPECT_NE (shown.find ("German (Germany)[Haus"), std::string::npos) << shown;
  g_object_unref (menu);
}

TEST_F (SpellEntryTest, ArgumentChecks)
{
  make_entry ();
  // The expected message must be announced before the call, as an unannounced critical message is
  // fatal here. The pattern is a glob, and the assertion after the call fails if the message did
  // not come.
  g_test_expect_message ("Lojiva", G_LOG_LEVEL_CRITICAL, "*entry != NULL*");
  EXPECT_FALSE (lojiva_spell_entry_get_checked (NULL));
  g_test_assert_expected_messages ();
  g_test_expect_message ("Lojiva", G_LOG_LEVEL_CRITICAL, "*LOJIVA_IS_SPELL_ENTRY(entry)*");
  GtkWidget *label = GTK_WIDGET (g_object_ref_sink (gtk_label_new ("x")));
  // A plain C cast, because the checking macro would log a warning of its own before the function
  // is reached. The label is a real object of the wrong type.
  EXPECT_FALSE (lojiva_spell_entry_get_checked ((LojivaSpellEntry *) label));
  g_object_unref (label);
  g_test_assert_expected_messages ();
  g_test_expect_message ("Lojiva", G_LOG_LEVEL_CRITICAL, "*lang != NULL*");
  EXPECT_FALSE (lojiva_spell_entry_activate_language (entry, "", NULL));
  g_test_assert_expected_messages ();
  g_test_expect_message ("Lojiva", G_LOG_LEVEL_CRITICAL, "*langs != NULL*");
  // An empty GSList is NULL, so it is refused here; deactivating with a NULL language is the way
  // to end all languages.
  EXPECT_FALSE (lojiva_spell_entry_set_active_languages (entry, NULL, NULL));
  g_test_assert_expected_messages ();
}

// The context menu outlives the dictionaries it was made for: an item
// activated after its language was deactivated (a menu kept open while
// the application changes the languages) touches no freed dictionary, and
// one activated after the entry is gone does nothing.
struct LateActivation {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char *name;
  // Label of the item to activate, either in the menu itself or among the suggestions.
  const char *item;
  // Chooses what vanishes before the activation: true destroys the window with the entry, false
  // deactivates the dictionary.
  bool entry_gone;
};

// GoogleTest finds this by its name and argument type and uses it to print a parameter; without it
// the raw bytes of the struct would be shown.
[[maybe_unused]] void
PrintTo (const LateActivation &c, std::ostream *os)
{
  *os << c.name;
}

class LateMenuActions : public SpellEntryTest, public ::testing::WithParamInterface<LateActivation> {};

TEST_P (LateMenuActions, TouchNothingThatIsGone)
{
  const LateActivation &c = GetParam ();
  make_entry ();
  show ();
  gtk_entry_set_text (GTK_ENTRY (entry), "wrold");
  gtk_editable_set_position (GTK_EDITABLE (entry), 0);
  GtkWidget *menu = context_menu ();
  GtkWidget *item = item_labelled (menu, c.item);
  // "world" is a suggestion and not found at the top level, so the search goes on in the submenu.
  if (!item)
    {
      GtkWidget *suggestions
          = gtk_menu_item_get_submenu (GTK_MENU_ITEM (item_labelled (menu, "Spelling Suggestions")));
      item = item_labelled (suggestions, c.item);
    }
  ASSERT_NE (item, nullptr) << describe (menu);
  if (c.entry_gone)
    {
      // The window takes the entry with it, while the menu lives on through the reference from
      // context_menu. Both pointers are cleared so that TearDown and the check below leave the
      // dead widgets alone.
      gtk_widget_destroy (window);
      window = nullptr;
      entry = nullptr;
      pump ();
    }
  else
    lojiva_spell_entry_deactivate_language (entry, "en_US");
  gtk_menu_item_activate (GTK_MENU_ITEM (item));
  g_object_unref (menu);
  if (entry)
    {
      // A suggestion needs only the entry and its text, so "wrold" still becomes "world" after the
      // deactivation. Adding and ignoring leave the text as it was.
      EXPECT_EQ (gtk_entry_get_text (GTK_ENTRY (entry)),
          std::string (strcmp (c.item, "world") == 0 ? "world" : "wrold"));
    }
  // Nothing reached the personal word list.
  gchar *contents = NULL;
  std::string list = environment->config + "/en_US.dic";
  // The list may not exist, depending on which tests ran before; contents then stays NULL, which
  // g_free accepts. Words from other tests may be in it, so only "wrold" is looked for.
  if (g_file_get_contents (list.c_str (), &contents, NULL, NULL))
    {
      EXPECT_EQ (strstr (contents, "wrold"), nullptr);
    }
  g_free (contents);
}

// Three items, each with the dictionary closed and with the entry destroyed, make six cases. The
// last argument builds the test names from the name field instead of running numbers.
INSTANTIATE_TEST_SUITE_P (Items, LateMenuActions,
    ::testing::Values (LateActivation{ "AddAfterDeactivation", "Add \"wrold\" to Dictionary", false },
        LateActivation{ "SuggestionAfterDeactivation", "world", false },
        LateActivation{ "IgnoreAfterDeactivation", "Ignore All", false },
        LateActivation{ "AddWithoutEntry", "Add \"wrold\" to Dictionary", true },
        LateActivation{ "SuggestionWithoutEntry", "world", true },
        LateActivation{ "IgnoreWithoutEntry", "Ignore All", true }),
    [] (const ::testing::TestParamInfo<LateActivation> &info) { return std::string (info.param.name); });

} // namespace
