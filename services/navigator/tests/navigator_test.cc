// The navigator object: default, notification and refusals.
#include <xeudrel/lohem-navigator.h>

#include <gtest/gtest.h>

#include "log-capture.h"

#include <string>

namespace {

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
  LogCapture log ("Lohem", static_cast<GLogLevelFlags> (G_LOG_LEVEL_MASK));
  lohem_navigator_set_user_agent (reinterpret_cast<LohemNavigator *> (other), "x");
  EXPECT_TRUE (log.has ("LOHEM_IS_NAVIGATOR (navigator)"));
  log.lines.clear ();
  EXPECT_EQ (lohem_navigator_get_user_agent (reinterpret_cast<LohemNavigator *> (other)), nullptr);
  EXPECT_TRUE (log.has ("LOHEM_IS_NAVIGATOR (navigator)"));
  g_object_unref (other);
}

} // namespace
