// The navigator object: default, notification and refusals.
#include <xeudrel/lohem-navigator.h>

#include <gtest/gtest.h>

#include <string>

namespace
{

struct LogCatcher
{
  std::string last;
  guint id;
  LogCatcher ()
  {
    id = g_log_set_handler ("Lohem", static_cast<GLogLevelFlags> (G_LOG_LEVEL_MASK),
                            [] (const gchar *, GLogLevelFlags, const gchar *msg, gpointer self) {
                              static_cast<LogCatcher *> (self)->last = msg;
                            },
                            this);
  }
  ~LogCatcher () { g_log_remove_handler ("Lohem", id); }
};

void
count_notify (GObject *, GParamSpec *pspec, gpointer data)
{
  if (std::string (pspec->name) == "user-agent")
    ++*static_cast<int *> (data);
}

TEST (Navigator, NewReportsDefaultAndDefaultIsShared)
{
  LohemNavigator *nav = lohem_navigator_new ();
  EXPECT_STREQ (lohem_navigator_get_user_agent (nav), "Lohem 0.1.0");
  g_object_unref (nav);
  EXPECT_EQ (lohem_navigator_get_default (), lohem_navigator_get_default ());
  EXPECT_STREQ (lohem_navigator_get_user_agent (lohem_navigator_get_default ()), "Lohem 0.1.0");
  EXPECT_STREQ (g_type_name (LOHEM_TYPE_NAVIGATOR), "LohemNavigator");
}

TEST (Navigator, SetNotifiesOnceAndStoresCopyOrNull)
{
  LohemNavigator *nav = lohem_navigator_new ();
  int notified = 0;
  g_signal_connect (nav, "notify", G_CALLBACK (count_notify), &notified);
  char text[] = "Agent/2";
  lohem_navigator_set_user_agent (nav, text);
  text[0] = 'X';
  EXPECT_EQ (notified, 1);
  EXPECT_STREQ (lohem_navigator_get_user_agent (nav), "Agent/2");
  lohem_navigator_set_user_agent (nav, nullptr);
  EXPECT_EQ (notified, 2);
  EXPECT_EQ (lohem_navigator_get_user_agent (nav), nullptr);

  g_object_set (nav, "user-agent", "Via property", nullptr);
  gchar *back = nullptr;
  g_object_get (nav, "user-agent", &back, nullptr);
  EXPECT_STREQ (back, "Via property");
  EXPECT_EQ (notified, 3);
  g_free (back);
  g_object_unref (nav);
}

TEST (Navigator, RefusesOtherObjects)
{
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, nullptr));
  LogCatcher log;
  lohem_navigator_set_user_agent (reinterpret_cast<LohemNavigator *> (other), "x");
  EXPECT_NE (log.last.find ("LOHEM_IS_NAVIGATOR (navigator)"), std::string::npos) << log.last;
  log.last.clear ();
  EXPECT_EQ (lohem_navigator_get_user_agent (reinterpret_cast<LohemNavigator *> (other)), nullptr);
  EXPECT_NE (log.last.find ("LOHEM_IS_NAVIGATOR (navigator)"), std::string::npos) << log.last;
  g_object_unref (other);
}

} // namespace
