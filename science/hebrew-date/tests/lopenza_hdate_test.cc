// The Hebrew date object against ICU's Hebrew calendar, the new years
// worked out from the molad, NOAA's sunrise equation and the calendar's
// well-known days.
#include <xecalvo/lopenza-hdate.h>

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "log-capture.h"

namespace {

struct Hebrew {
  int day, month, year; // months numbered as the object numbers them
};

bool
icu_leap (int hebrew_year)
{
  return (7 * hebrew_year + 1) % 19 < 7;
}

// ICU numbers Hebrew months 0 (Tishrei) to 12 (Elul) with 5 for Adar I,
// which only leap years have; the object 1 to 12 with Adar I as 13 and
// Adar II as 14.
int
from_icu_month (int m, int year)
{
  if (m < 5)
    return m + 1;
  if (m == 5)
    return 13;
  if (m == 6)
    return icu_leap (year) ? 14 : 6;
  return m;
}

int
to_icu_month (int m, int year)
{
  if (m == 13)
    return 5;
  if (m == 14 || (m == 6 && icu_leap (year)))
    return 6;
  return m <= 5 ? m - 1 : m;
}

std::unique_ptr<icu::Calendar>
hebrew_calendar ()
{
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> cal (icu::Calendar::createInstance (
      icu::TimeZone::getGMT ()->clone (), icu::Locale ("en@calendar=hebrew"), status));
  EXPECT_TRUE (U_SUCCESS (status));
  return cal;
}

std::unique_ptr<icu::Calendar>
gregorian_calendar ()
{
  UErrorCode status = U_ZERO_ERROR;
  auto *cal = new icu::GregorianCalendar (icu::TimeZone::getGMT ()->clone (), status);
  // Proleptic Gregorian throughout.
  cal->setGregorianChange (-1e300, status);
  EXPECT_TRUE (U_SUCCESS (status));
  return std::unique_ptr<icu::Calendar> (cal);
}

Hebrew
icu_hebrew_of (int d, int m, int y)
{
  UErrorCode status = U_ZERO_ERROR;
  auto greg = gregorian_calendar ();
  greg->clear ();
  greg->set (y, m - 1, d, 12, 0, 0);
  UDate t = greg->getTime (status);
  auto heb = hebrew_calendar ();
  heb->setTime (t, status);
  int year = heb->get (UCAL_YEAR, status);
  Hebrew h{ heb->get (UCAL_DATE, status), from_icu_month (heb->get (UCAL_MONTH, status), year), year };
  EXPECT_TRUE (U_SUCCESS (status));
  return h;
}

class Hdate : public ::testing::Test {
protected:
  LopenzaHdate *h = nullptr;
  void
  SetUp () override
  {
    h = lopenza_hdate_new ();
  }
  void
  TearDown () override
  {
    g_object_unref (h);
  }
};

std::string
take (char *s)
{
  std::string r = s ? s : "(null)";
  g_free (s);
  return r;
}

TEST_F (Hdate, GregorianToHebrewAgreesWithIcu)
{
  const int dates[][3] = {
    { 1, 1, 2024 },
    { 16, 9, 2023 },
    { 17, 9, 2023 },
    { 25, 9, 2023 },
    { 10, 3, 2024 },
    { 11, 3, 2024 },
    { 24, 3, 2024 },
    { 14, 2, 2022 },
    { 28, 2, 2000 },
    { 29, 2, 2000 },
    { 1, 3, 1900 },
    { 30, 12, 1999 },
    { 14, 5, 1948 },
    { 7, 6, 1967 },
    { 31, 12, 2099 },
    { 4, 4, 2026 },
    { 20, 3, 2027 },
    { 11, 9, 2026 },
    { 12, 9, 2026 },
    { 3, 10, 2005 },
  };
  auto greg = gregorian_calendar ();
  for (const auto &d : dates)
    {
      SCOPED_TRACE (testing::Message () << d[0] << "/" << d[1] << "/" << d[2]);
      lopenza_hdate_set_gdate (h, d[0], d[1], d[2]);
      Hebrew ref = icu_hebrew_of (d[0], d[1], d[2]);
      EXPECT_EQ (lopenza_hdate_get_hday (h), ref.day);
      EXPECT_EQ (lopenza_hdate_get_hmonth (h), ref.month);
      EXPECT_EQ (lopenza_hdate_get_hyear (h), ref.year);
      EXPECT_EQ (lopenza_hdate_get_gday (h), d[0]);
      EXPECT_EQ (lopenza_hdate_get_gmonth (h), d[1]);
      EXPECT_EQ (lopenza_hdate_get_gyear (h), d[2]);

      UErrorCode status = U_ZERO_ERROR;
      greg->clear ();
      greg->set (d[2], d[1] - 1, d[0], 12, 0, 0);
      EXPECT_EQ (lopenza_hdate_get_day_of_the_week (h), greg->get (UCAL_DAY_OF_WEEK, status));
      EXPECT_EQ (lopenza_hdate_get_julian (h), greg->get (UCAL_JULIAN_DAY, status));

      auto heb = hebrew_calendar ();
      heb->setTime (greg->getTime (status), status);
      EXPECT_EQ (lopenza_hdate_get_size_of_year (h), heb->getActualMaximum (UCAL_DAY_OF_YEAR, status));
      EXPECT_EQ (lopenza_hdate_get_size_of_hebrew_year (h, ref.year),
          heb->getActualMaximum (UCAL_DAY_OF_YEAR, status));
      // The day of the Hebrew year (1 Tishrei is 1), and the weekday of
      // its first day.
      EXPECT_EQ (lopenza_hdate_get_days (h), heb->get (UCAL_DAY_OF_YEAR, status));
      heb->set (UCAL_DAY_OF_YEAR, 1);
      EXPECT_EQ (lopenza_hdate_get_new_year_day_of_the_week (h), heb->get (UCAL_DAY_OF_WEEK, status));
      EXPECT_TRUE (U_SUCCESS (status));
    }
}

// The calendar worked out from the molad: days since 1 January of year 1
// (proleptic Gregorian, that day being 1) of 1 Tishrei of a Hebrew year.
// The molads are counted in parts (1080 an hour, 25920 a day) from a noon:
// the first lies 12084 parts in, and a month is 29 days 13753 parts.  As
// the count's days run from noon to noon, a molad at noon or later falls
// on the next day, which is the first postponement.  The new year is then
// put off by a day when it would be a Sunday, Wednesday or Friday; by two
// days for the years that would otherwise be 356 days long, and by one for
// those after a year that would otherwise be 382 days long.
struct Molad {
  static bool
  leap (long y)
  {
    return (7 * y + 1) % 19 < 7;
  }
  static long
  elapsed (long y)
  {
    long months = (235 * y - 234) / 19;
    long parts = 12084 + 13753 * months;
    long day = 29 * months + parts / 25920;
    if ((3 * (day + 1)) % 7 < 3)
      day++;
    return day;
  }
  static long
  new_year (long y)
  {
    long correction = 0;
    if (elapsed (y + 1) - elapsed (y) == 356)
      correction = 2;
    else if (elapsed (y) - elapsed (y - 1) == 382)
      correction = 1;
    return -1373427 + elapsed (y) + correction;
  }
  static int
  length (long y)
  {
    return static_cast<int> (new_year (y + 1) - new_year (y));
  }
};

guint32
day_number (int d, int m, int y)
{
  GDate date;
  g_date_clear (&date, 1);
  g_date_set_dmy (&date, d, static_cast<GDateMonth> (m), y);
  return g_date_get_julian (&date);
}

TEST_F (Hdate, NewYearsFollowTheMoladAndItsPostponements)
{
  // 5344 began in the autumn of 1583, the first full Gregorian year.
  for (int y = 5344; y <= 6200; y++)
    {
      SCOPED_TRACE (y);
      lopenza_hdate_set_hdate (h, 1, 1, y);
      long expected = Molad::new_year (y);
      ASSERT_EQ (
          day_number (lopenza_hdate_get_gday (h), lopenza_hdate_get_gmonth (h), lopenza_hdate_get_gyear (h)),
          expected);
      EXPECT_EQ (lopenza_hdate_get_size_of_hebrew_year (h, y), Molad::length (y));
      EXPECT_EQ (lopenza_hdate_get_size_of_year (h), Molad::length (y));
      // Never on a Sunday, Wednesday or Friday (1 Sunday to 7 Saturday).
      int weekday = lopenza_hdate_get_new_year_day_of_the_week (h);
      EXPECT_EQ (weekday, static_cast<int> (expected % 7) + 1);
      EXPECT_NE (weekday, 1);
      EXPECT_NE (weekday, 4);
      EXPECT_NE (weekday, 6);
    }
}

TEST_F (Hdate, EveryDayOfACycleFromTheYearLengths)
{
  // Two full 19-year cycles, with all six year lengths and both Adars.
  GDate date;
  g_date_clear (&date, 1);
  g_date_set_julian (&date, static_cast<guint32> (Molad::new_year (5772)));
  for (int y = 5772; y < 5810; y++)
    {
      int length = Molad::length (y);
      bool leap = Molad::leap (y);
      ASSERT_EQ (length - (leap ? 30 : 0), length % 10 == 3 ? 353 : length % 10 == 4 ? 354 : 355);
      // Months as the object numbers them: Tishrei 1 to Shevat 5, then
      // Adar 6 or Adar I 13 and Adar II 14, then Nisan 7 to Elul 12.
      // Heshvan has 30 days in a complete year, Kislev 29 in a deficient
      // one.
      std::vector<std::pair<int, int>> months = { { 1, 30 }, { 2, length % 10 == 5 ? 30 : 29 },
        { 3, length % 10 == 3 ? 29 : 30 }, { 4, 29 }, { 5, 30 } };
      if (leap)
        months.insert (months.end (), { { 13, 30 }, { 14, 29 } });
      else
        months.push_back ({ 6, 29 });
      months.insert (months.end (), { { 7, 30 }, { 8, 29 }, { 9, 30 }, { 10, 29 }, { 11, 30 }, { 12, 29 } });
      int day_of_year = 0;
      for (auto [month, days] : months)
        for (int d = 1; d <= days; d++)
          {
            day_of_year++;
            lopenza_hdate_set_gdate (
                h, g_date_get_day (&date), g_date_get_month (&date), g_date_get_year (&date));
            ASSERT_EQ (lopenza_hdate_get_hyear (h), y);
            ASSERT_EQ (lopenza_hdate_get_hmonth (h), month) << y << "/" << d;
            ASSERT_EQ (lopenza_hdate_get_hday (h), d) << y << "/" << month;
            ASSERT_EQ (lopenza_hdate_get_days (h), day_of_year);
            g_date_add_days (&date, 1);
          }
      ASSERT_EQ (day_of_year, length);
    }
}

TEST_F (Hdate, HebrewAndJulianDayToGregorian)
{
  const Hebrew dates[] = {
    { 1, 1, 5784 },
    { 15, 7, 5784 },
    { 14, 13, 5784 },
    { 14, 14, 5784 },
    { 29, 12, 5783 },
    { 30, 2, 5785 },
    { 1, 6, 5783 },
    { 25, 3, 5785 },
    { 10, 1, 5660 },
    { 5, 8, 5708 },
  };
  auto greg = gregorian_calendar ();
  for (const Hebrew &d : dates)
    {
      SCOPED_TRACE (testing::Message () << d.day << "/" << d.month << "/" << d.year);
      UErrorCode status = U_ZERO_ERROR;
      auto heb = hebrew_calendar ();
      heb->clear ();
      heb->set (d.year, to_icu_month (d.month, d.year), d.day, 12, 0, 0);
      greg->setTime (heb->getTime (status), status);
      ASSERT_TRUE (U_SUCCESS (status));
      lopenza_hdate_set_hdate (h, d.day, d.month, d.year);
      EXPECT_EQ (lopenza_hdate_get_gday (h), greg->get (UCAL_DATE, status));
      EXPECT_EQ (lopenza_hdate_get_gmonth (h), greg->get (UCAL_MONTH, status) + 1);
      EXPECT_EQ (lopenza_hdate_get_gyear (h), greg->get (UCAL_YEAR, status));
      EXPECT_EQ (lopenza_hdate_get_hday (h), d.day);
      EXPECT_EQ (lopenza_hdate_get_hmonth (h), d.month);

      int jd = greg->get (UCAL_JULIAN_DAY, status);
      LopenzaHdate *other = lopenza_hdate_new ();
      lopenza_hdate_set_jd (other, jd);
      EXPECT_EQ (lopenza_hdate_get_hday (other), d.day);
      EXPECT_EQ (lopenza_hdate_get_hmonth (other), d.month);
      EXPECT_EQ (lopenza_hdate_get_hyear (other), d.year);
      EXPECT_EQ (lopenza_hdate_get_julian (other), jd);
      g_object_unref (other);
    }
}

TEST_F (Hdate, NewObjectIsTodayInTelAviv)
{
  GDateTime *now = g_date_time_new_now_local ();
  LopenzaHdate *fresh = lopenza_hdate_new ();
  EXPECT_EQ (lopenza_hdate_get_gday (fresh), g_date_time_get_day_of_month (now));
  EXPECT_EQ (lopenza_hdate_get_gmonth (fresh), g_date_time_get_month (now));
  EXPECT_EQ (lopenza_hdate_get_gyear (fresh), g_date_time_get_year (now));
  EXPECT_EQ (fresh->diaspora, 0);
  EXPECT_EQ (fresh->use_short_format, 0);
  EXPECT_EQ (fresh->use_hebrew, 0);
  EXPECT_EQ (fresh->latitude, 32.07);
  EXPECT_EQ (fresh->longitude, 34.77);
  EXPECT_EQ (fresh->tz, 2);
  EXPECT_EQ (fresh->dst, 0);
  int rise = -1, set = -1;
  lopenza_hdate_get_utc_sun_time (fresh, g_date_time_get_day_of_month (now), g_date_time_get_month (now),
      g_date_time_get_year (now), &rise, &set);
  EXPECT_EQ (lopenza_hdate_get_sunrise (fresh), rise);
  EXPECT_EQ (lopenza_hdate_get_sunset (fresh), set);
  g_object_unref (fresh);

  // An object made by g_object_new, as a binding makes it, is as usable.
  GObject *plain = G_OBJECT (g_object_new (LOPENZA_TYPE_HDATE, NULL));
  EXPECT_EQ (lopenza_hdate_get_gyear (LOPENZA_HDATE (plain)), g_date_time_get_year (now));
  EXPECT_EQ (LOPENZA_HDATE (plain)->latitude, 32.07);
  g_object_unref (plain);
  g_date_time_unref (now);

  lopenza_hdate_set_gdate (h, 1, 1, 2000);
  lopenza_hdate_set_today (h);
  EXPECT_NE (lopenza_hdate_get_gyear (h), 2000);
}

// NOAA's sunrise equation (zenith 90.833 degrees) in minutes after
// midnight UTC.
void
noaa_sun (int d, int m, int y, double lat, double lon, double *rise, double *set)
{
  const double PI = 3.141592653589793;
  GDateTime *dt = g_date_time_new_utc (y, m, d, 12, 0, 0);
  int n = g_date_time_get_day_of_year (dt);
  g_date_time_unref (dt);
  double g = 2 * PI / 365 * (n - 1);
  double eqtime = 229.18
                  * (0.000075 + 0.001868 * std::cos (g) - 0.032077 * std::sin (g)
                      - 0.014615 * std::cos (2 * g) - 0.040849 * std::sin (2 * g));
  double decl = 0.006918 - 0.399912 * std::cos (g) + 0.070257 * std::sin (g) - 0.006758 * std::cos (2 * g)
                + 0.000907 * std::sin (2 * g) - 0.002697 * std::cos (3 * g) + 0.00148 * std::sin (3 * g);
  double phi = lat * PI / 180;
  double ha = std::acos (std::cos (90.833 * PI / 180) / (std::cos (phi) * std::cos (decl))
                         - std::tan (phi) * std::tan (decl))
              * 180 / PI;
  *rise = 720 - 4 * (lon + ha) - eqtime;
  *set = 720 - 4 * (lon - ha) - eqtime;
}

TEST_F (Hdate, SunTimesAgreeWithTheSunriseEquation)
{
  struct {
    int d, m, y;
    double lat, lon;
  } cases[] = {
    { 21, 6, 2024, 32.07, 34.77 },
    { 21, 12, 2024, 32.07, 34.77 },
    { 20, 3, 2023, 31.78, 35.22 },
    { 1, 8, 2023, 40.71, -74.0 },
    { 15, 1, 2025, 51.5, -0.12 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (testing::Message () << c.d << "/" << c.m << " " << c.lat);
      lopenza_hdate_set_latitude (h, c.lat);
      lopenza_hdate_set_longitude (h, c.lon);
      lopenza_hdate_set_gdate (h, c.d, c.m, c.y);
      double rise, set;
      noaa_sun (c.d, c.m, c.y, c.lat, c.lon, &rise, &set);
      EXPECT_NEAR (lopenza_hdate_get_sunrise (h), rise, 3);
      EXPECT_NEAR (lopenza_hdate_get_sunset (h), set, 3);
      // Midday halfway, the hour a twelfth of the day, dawn before
      // sunrise and the stars after sunset.
      EXPECT_NEAR (lopenza_hdate_get_midday (h), (rise + set) / 2, 3);
      EXPECT_NEAR (lopenza_hdate_get_sun_hour (h), (set - rise) / 12, 1);
      EXPECT_LT (lopenza_hdate_get_first_light (h), lopenza_hdate_get_talit (h));
      EXPECT_LT (lopenza_hdate_get_talit (h), lopenza_hdate_get_sunrise (h));
      EXPECT_GT (lopenza_hdate_get_first_stars (h), lopenza_hdate_get_sunset (h));
      EXPECT_GE (lopenza_hdate_get_three_stars (h), lopenza_hdate_get_first_stars (h));

      int all[8];
      int *out[8];
      for (int i = 0; i < 8; i++)
        all[i] = -9999, out[i] = &all[i];
      lopenza_hdate_get_utc_sun_time_full (
          h, c.d, c.m, c.y, out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7]);
      EXPECT_EQ (all[0], lopenza_hdate_get_sun_hour (h));
      EXPECT_EQ (all[1], lopenza_hdate_get_first_light (h));
      EXPECT_EQ (all[2], lopenza_hdate_get_talit (h));
      EXPECT_EQ (all[3], lopenza_hdate_get_sunrise (h));
      EXPECT_EQ (all[4], lopenza_hdate_get_midday (h));
      EXPECT_EQ (all[5], lopenza_hdate_get_sunset (h));
      EXPECT_EQ (all[6], lopenza_hdate_get_first_stars (h));
      EXPECT_EQ (all[7], lopenza_hdate_get_three_stars (h));
    }
  // Outputs left NULL are skipped.
  int set = -1;
  lopenza_hdate_get_utc_sun_time (h, 21, 6, 2024, NULL, &set);
  EXPECT_GT (set, 0);
  int midday = -1;
  lopenza_hdate_get_utc_sun_time_full (h, 21, 6, 2024, NULL, NULL, NULL, NULL, &midday, NULL, NULL, NULL);
  EXPECT_GT (midday, 0);
}

TEST_F (Hdate, MinutesToLocalClock)
{
  struct {
    int tz, dst, minutes;
    const char *text;
  } cases[] = {
    { 2, 1, 0, "03:00" },
    { 2, 0, 1500, "27:00" },
    { 2, 0, 154, "04:34" },
    { 0, 0, 59, "00:59" },
    { -5, 0, 600, "05:00" },
    { 2, 1, 1010, "19:50" },
    // Before local midnight.
    { -5, 0, 60, "-04:00" },
    { 0, 0, -75, "-01:15" },
  };
  for (const auto &c : cases)
    {
      lopenza_hdate_set_tz (h, c.tz);
      lopenza_hdate_set_dst (h, c.dst);
      EXPECT_EQ (take (lopenza_hdate_min_to_string (h, c.minutes)), c.text);
    }
}

TEST_F (Hdate, HolidaysAndTheDiaspora)
{
  // 10 Tishrei 5784: Yom Kippur, a day of the first kind.
  lopenza_hdate_set_gdate (h, 25, 9, 2023);
  int yk = lopenza_hdate_get_holyday (h);
  EXPECT_NE (yk, 0);
  EXPECT_EQ (take (lopenza_hdate_get_holyday_string (h, yk)), "Yom Kippur");
  EXPECT_EQ (lopenza_hdate_get_holyday_type (h, yk), 1);
  // A weekday without a holiday.
  lopenza_hdate_set_gdate (h, 7, 11, 2023);
  EXPECT_EQ (lopenza_hdate_get_holyday (h), 0);
  EXPECT_EQ (lopenza_hdate_get_holyday_type (h, 0), 0);

  // 16 Tishrei: the intermediate days in Israel, the second festival day
  // abroad.
  lopenza_hdate_set_gdate (h, 1, 10, 2023);
  int israel = lopenza_hdate_get_holyday (h);
  EXPECT_EQ (lopenza_hdate_get_holyday_type (h, israel), 3);
  lopenza_hdate_set_diaspora (h, 1);
  int abroad = lopenza_hdate_get_holyday (h);
  EXPECT_NE (abroad, israel);
  EXPECT_EQ (lopenza_hdate_get_holyday_type (h, abroad), 1);

  // Omer: 16 Nisan 5784 (24 April 2024) is its first day.
  lopenza_hdate_set_gdate (h, 24, 4, 2024);
  EXPECT_EQ (lopenza_hdate_get_omer_day (h), 1);
  lopenza_hdate_set_gdate (h, 25, 5, 2024);
  EXPECT_EQ (lopenza_hdate_get_omer_day (h), 32);
  lopenza_hdate_set_gdate (h, 1, 1, 2024);
  EXPECT_EQ (lopenza_hdate_get_omer_day (h), 0);
}

TEST_F (Hdate, WeeklyReadings)
{
  // The Sabbath after Simchat Torah reads Bereshit, in Israel and abroad.
  lopenza_hdate_set_gdate (h, 14, 10, 2023);
  EXPECT_EQ (lopenza_hdate_get_parasha (h), 1);
  EXPECT_EQ (take (lopenza_hdate_get_parasha_string (h, 1)), "Bereshit");
  lopenza_hdate_set_diaspora (h, 1);
  EXPECT_EQ (lopenza_hdate_get_parasha (h), 1);
  // A weekday has no reading.
  lopenza_hdate_set_gdate (h, 16, 10, 2023);
  EXPECT_EQ (lopenza_hdate_get_parasha (h), 0);
  // Rosh Hashanah 5784 fell on Saturday 16 September 2023: 14 October is
  // the year's 29th day, in its fifth Sunday-to-Saturday week.
  lopenza_hdate_set_gdate (h, 14, 10, 2023);
  EXPECT_EQ (lopenza_hdate_get_days (h), 29);
  EXPECT_EQ (lopenza_hdate_get_weeks (h), 5);
  lopenza_hdate_set_gdate (h, 17, 9, 2023);
  EXPECT_EQ (lopenza_hdate_get_weeks (h), 2);
}

TEST_F (Hdate, StringsAndFormats)
{
  lopenza_hdate_set_gdate (h, 1, 1, 2024);
  EXPECT_EQ (take (lopenza_hdate_to_string (h)), "Monday January 1 2024, 20 Tevet 5784");
  lopenza_hdate_set_use_short_format (h, 1);
  std::string short_form = take (lopenza_hdate_to_string (h));
  EXPECT_EQ (short_form, "20 Tevet 5784");
  EXPECT_EQ (short_form.find ("2024"), std::string::npos);
  lopenza_hdate_set_use_short_format (h, 0);

  // A holiday is named at the end.
  lopenza_hdate_set_gdate (h, 25, 9, 2023);
  EXPECT_EQ (take (lopenza_hdate_to_string (h)), "Monday September 25 2023, 10 Tishrei 5784, Yom Kippur");

  EXPECT_EQ (take (lopenza_hdate_get_dow_string (h, 7)), "Saturday");
  EXPECT_EQ (take (lopenza_hdate_get_greg_month_string (h, 12)), "December");
  EXPECT_EQ (take (lopenza_hdate_get_hebrew_month_string (h, 1)), "Tishrei");
  EXPECT_EQ (take (lopenza_hdate_get_int_string (h, 42)), "42");
  EXPECT_EQ (take (lopenza_hdate_get_string (h, LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_GMONTH, 3)), "March");
  lopenza_hdate_set_use_short_format (h, 1);
  EXPECT_EQ (take (lopenza_hdate_get_dow_string (h, 2)), "Mon");
  lopenza_hdate_set_use_short_format (h, 0);
  // Hebrew output: Hebrew letters for numbers.
  lopenza_hdate_set_use_hebrew (h, 1);
  EXPECT_EQ (take (lopenza_hdate_get_int_string (h, 5784)), "התשפ\"ד");
  lopenza_hdate_set_use_hebrew (h, 0);
  // libhdate has no name for an index out of range.
  char *none = lopenza_hdate_get_greg_month_string (h, 13);
  EXPECT_EQ (none, nullptr);

  lopenza_hdate_set_gdate (h, 1, 1, 2024);
  EXPECT_EQ (take (lopenza_hdate_get_format_date (h)), "20 Tevet 5784");
}

TEST_F (Hdate, StringTypeEnumeration)
{
  GEnumClass *klass = G_ENUM_CLASS (g_type_class_ref (LOPENZA_HDATE_TYPE_STRING_TYPE));
  EXPECT_STREQ (g_type_name (LOPENZA_HDATE_TYPE_STRING_TYPE), "LopenzaHdateStringType");
  const char *nicks[] = { "hdate-string-int", "hdate-string-dow", "hdate-string-parasha",
    "hdate-string-hmonth", "hdate-string-gmonth", "hdate-string-holiday", "hdate-string-omer" };
  const int codes[] = { HDATE_STRING_INT, HDATE_STRING_DOW, HDATE_STRING_PARASHA, HDATE_STRING_HMONTH,
    HDATE_STRING_GMONTH, HDATE_STRING_HOLIDAY, HDATE_STRING_OMER };
  for (int i = 0; i < 7; i++)
    {
      GEnumValue *v = g_enum_get_value (klass, i);
      ASSERT_NE (v, nullptr);
      EXPECT_STREQ (v->value_nick, nicks[i]);
      EXPECT_EQ (v->value, codes[i]);
    }
  EXPECT_STREQ (g_enum_get_value (klass, 6)->value_name, "LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_OMER");
  EXPECT_EQ (g_enum_get_value (klass, 7), nullptr);
  g_type_class_unref (klass);
  EXPECT_STREQ (g_type_name (LOPENZA_TYPE_HDATE), "LopenzaHdate");
  EXPECT_EQ (g_type_parent (LOPENZA_TYPE_HDATE), G_TYPE_OBJECT);
}

TEST (HdateRefusals, NullObject)
{
  LogCapture log ("Lopenza", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION));
  EXPECT_EQ (lopenza_hdate_get_hday (NULL), 0);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_CRITICAL, "self != NULL"));
  EXPECT_EQ (lopenza_hdate_to_string (NULL), nullptr);
  EXPECT_EQ (lopenza_hdate_get_sunrise (NULL), 0);
  EXPECT_EQ (lopenza_hdate_get_size_of_hebrew_year (NULL, 5784), 0);
  lopenza_hdate_set_gdate (NULL, 1, 1, 2000);
  lopenza_hdate_set_tz (NULL, 3);
  lopenza_hdate_get_utc_sun_time (NULL, 1, 1, 2000, NULL, NULL);
  EXPECT_EQ (log.lines.size (), 7u);
  for (GLogLevelFlags level : log.levels)
    EXPECT_EQ (level, G_LOG_LEVEL_CRITICAL);
}

} // namespace
