// The lunar calendar widget under a private Xvfb display: the texts it
// draws under the days, and the tooltip of the selected day.
#include <xekorrel/roder-ovadavev.h>

#include <gtest/gtest.h>

#include "xvfb-environment.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every markup text the calendar lays out while it draws.
std::vector<std::string> laid_out;

} // namespace

// The calendar draws its day details through Pango: record them on the
// way.
extern "C" void
pango_layout_set_markup (PangoLayout *layout, const char *markup, int length)
{
  using Fn = void (*) (PangoLayout *, const char *, int);
  static Fn real = reinterpret_cast<Fn> (dlsym (RTLD_NEXT, "pango_layout_set_markup"));
  if (markup)
    laid_out.emplace_back (length < 0 ? std::string (markup) : std::string (markup, length));
  real (layout, markup, length);
}

namespace {

// A private X display for the whole test program.
test_support::XvfbEnvironment *xvfb = static_cast<test_support::XvfbEnvironment *> (
    ::testing::AddGlobalTestEnvironment (new test_support::XvfbEnvironment));

class Calendar : public ::testing::Test {
protected:
  GtkWidget *window = nullptr;
  GtkWidget *calendar = nullptr;

  void
  SetUp () override
  {
    ASSERT_TRUE (xvfb->ready) << "no X display from Xvfb";
    unsetenv ("RODER_OVADAVEV_IGNORE_NON_CHINESE");
    setenv ("LANGUAGE", "", 1);
    window = gtk_offscreen_window_new ();
    calendar = roder_ovadavev_new ();
    gtk_container_add (GTK_CONTAINER (window), calendar);
  }

  void
  TearDown () override
  {
    if (window)
      gtk_widget_destroy (window);
    unsetenv ("RODER_OVADAVEV_IGNORE_NON_CHINESE");
    setenv ("LANGUAGE", "", 1);
  }

  static void
  pump ()
  {
    while (gtk_events_pending ())
      gtk_main_iteration ();
  }

  // Shows MONTH (1 to 12) of YEAR and draws it; returns what was laid out.
  std::vector<std::string>
  draw (int year, int month, int day = 1)
  {
    gtk_calendar_select_month (GTK_CALENDAR (calendar), month - 1, year);
    gtk_calendar_select_day (GTK_CALENDAR (calendar), day);
    return paint ();
  }

  // Draws the calendar as it stands.
  std::vector<std::string>
  paint ()
  {
    gtk_widget_show_all (window);
    pump ();
    // Lay the calendar out now rather than at the next frame.
    gtk_container_check_resize (GTK_CONTAINER (window));
    laid_out.clear ();
    GtkAllocation a;
    gtk_widget_get_allocation (calendar, &a);
    cairo_surface_t *surface
        = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, MAX (a.width, 1), MAX (a.height, 1));
    cairo_t *cr = cairo_create (surface);
    gtk_widget_draw (calendar, cr);
    cairo_destroy (cr);
    cairo_surface_destroy (surface);
    return laid_out;
  }

  static bool
  drew (const std::vector<std::string> &texts, const std::string &what)
  {
    for (const std::string &t : texts)
      if (t.find (what) != std::string::npos)
        return true;
    return false;
  }

  std::string
  tooltip ()
  {
    gchar *t = gtk_widget_get_tooltip_markup (calendar);
    std::string s = t ? t : "";
    g_free (t);
    return s;
  }
};

TEST_F (Calendar, IsACalendarWithDetails)
{
  EXPECT_TRUE (GTK_IS_CALENDAR (calendar));
  EXPECT_STREQ (g_type_name (RODER_TYPE_OVADAVEV), "RoderOvadavev");
  gboolean show = FALSE;
  g_object_get (calendar, "show-details", &show, NULL);
  EXPECT_TRUE (show);
}

TEST_F (Calendar, DaysShowLunarDayNamesAndMonthNamesOnFirstDays)
{
  // March 2024: lunar 2-1 falls on 10 March, 1-21 on 1 March.
  std::vector<std::string> texts = draw (2024, 3);
  EXPECT_TRUE (drew (texts, "Èryī")) << "1 March, lunar day 21";
  EXPECT_TRUE (drew (texts, "Chūsì")) << "13 March, lunar day 4";
  EXPECT_TRUE (drew (texts, "<span foreground=\"#00000000ffff\">植树节</span>")) << "12 March, Arbor Day";
  EXPECT_TRUE (drew (texts, "<span foreground=\"#00000000ffff\">龙抬头</span>")) << "11 March, lunar 2-2";
  EXPECT_TRUE (drew (texts, "FebYue")) << "10 March, first day of the second month";
  EXPECT_FALSE (drew (texts, "Chūyī"));
  // A festival in the festival colour (blue at first).
  texts = draw (2024, 2);
  EXPECT_TRUE (drew (texts, "<span foreground=\"#00000000ffff\">春节</span>"));
  EXPECT_TRUE (drew (texts, "<span foreground=\"#00000000ffff\">Lìchūn</span>")) << "Lichun, the whole name";
}

TEST_F (Calendar, FestivalColourCanBeChanged)
{
  GdkColor red = { 0, 65535, 0, 0 };
  roder_ovadavev_set_jieri_color (RODER_OVADAVEV (calendar), &red);
  std::vector<std::string> texts = draw (2024, 10);
  EXPECT_TRUE (drew (texts, "<span foreground=\"#ffff00000000\">国庆节</span>"));
  EXPECT_FALSE (drew (texts, "#00000000ffff"));
}

TEST_F (Calendar, TooltipHasTheSelectedDaysDetails)
{
  gtk_calendar_select_month (GTK_CALENDAR (calendar), 1, 2024);
  gtk_calendar_select_day (GTK_CALENDAR (calendar), 10);
  EXPECT_EQ (tooltip (), "2024-2-10\nLunar:JanMonthChūyīDay\nGanzhi:"
                         "JiǎChénYearBǐngYínMonthJiǎChénDay\n"
                         "Bazi:JiǎChénYearBǐngYínMonthJiǎChénDay\nShengxiao:Dragon\n"
                         "<span foreground=\"blue\">春节</span>\n");
  // Before the table: the tooltip of the date selected before stays, even
  // after other months were drawn.
  draw (2024, 5, 20);
  std::string before = tooltip ();
  EXPECT_NE (before.find ("2024-5-20\n"), std::string::npos);
  gtk_calendar_select_month (GTK_CALENDAR (calendar), 11, 1899);
  gtk_calendar_select_day (GTK_CALENDAR (calendar), 31);
  EXPECT_EQ (tooltip (), before);
  draw (1899, 12, 30);
  EXPECT_EQ (tooltip (), before);
}

TEST_F (Calendar, NonChineseLocalesCanSwitchDetailsOff)
{
  setenv ("RODER_OVADAVEV_IGNORE_NON_CHINESE", "1", 1);
  setenv ("LANGUAGE", "zh_CN", 1);
  std::vector<std::string> texts = draw (2024, 3);
  EXPECT_TRUE (drew (texts, "FebYue"));
  gboolean show = FALSE;
  g_object_get (calendar, "show-details", &show, NULL);
  EXPECT_TRUE (show);

  setenv ("LANGUAGE", "en_US", 1);
  gtk_widget_queue_draw (calendar);
  texts = draw (2024, 4);
  g_object_get (calendar, "show-details", &show, NULL);
  EXPECT_FALSE (show);
  EXPECT_FALSE (drew (texts, "Yue"));
}

TEST_F (Calendar, TaiwaneseLocaleKeepsDrawingButSelectionSwitchesOff)
{
  // Details stay for any Chinese language while drawing; a selection
  // keeps them only for zh_CN.
  gtk_calendar_select_month (GTK_CALENDAR (calendar), 2, 2024);
  setenv ("RODER_OVADAVEV_IGNORE_NON_CHINESE", "1", 1);
  setenv ("LANGUAGE", "zh_TW", 1);
  EXPECT_TRUE (drew (paint (), "FebYue"));
  gboolean show = FALSE;
  g_object_get (calendar, "show-details", &show, NULL);
  EXPECT_TRUE (show);
  gtk_calendar_select_day (GTK_CALENDAR (calendar), 12);
  g_object_get (calendar, "show-details", &show, NULL);
  EXPECT_FALSE (show);
}

TEST_F (Calendar, ArgumentChecks)
{
  g_test_expect_message ("RoderOvadavev", G_LOG_LEVEL_CRITICAL, "*RODER_IS_OVADAVEV*");
  GdkColor c = { 0, 1, 2, 3 };
  roder_ovadavev_set_jieri_color (NULL, &c);
  g_test_assert_expected_messages ();
  g_test_expect_message ("RoderOvadavev", G_LOG_LEVEL_CRITICAL, "*color != NULL*");
  roder_ovadavev_set_jieri_color (RODER_OVADAVEV (calendar), NULL);
  g_test_assert_expected_messages ();
}

} // namespace
