// The lunar date against ICU's Chinese calendar, the continuous cycle of
// sexagenary days, published solar-term dates and the holiday file.
#include <xejuvant/rezez-azor.h>

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <memory>
#include <string>

#include "log-capture.h"

namespace {

const char *const STEMS[] = { "Jiǎ", "Yǐ", "Bǐng", "Dīng", "Wù", "Jǐ", "Gēng", "Xīn", "Rén", "Guǐ" };
const char *const BRANCHES[]
    = { "Zǐ", "Chǒu", "Yín", "Mǎo", "Chén", "Sì", "Wǔ", "Wèi", "Shēn", "Yǒu", "Xū", "Hài" };

std::string
cycle_name (int index60)
{
  return std::string (STEMS[index60 % 10]) + BRANCHES[index60 % 12];
}

std::string
take (gchar *s)
{
  std::string r = s ? s : "(null)";
  g_free (s);
  return r;
}

class Azor : public ::testing::Test {
protected:
  RezezAzor *date = nullptr;
  void
  SetUp () override
  {
    date = rezez_azor_new ();
  }
  void
  TearDown () override
  {
    g_object_unref (date);
  }
  std::string
  fmt (const char *format)
  {
    return take (rezez_azor_strftime (date, format));
  }
  void
  solar (int y, int m, int d, int h = 12)
  {
    GError *error = NULL;
    ASSERT_TRUE (rezez_azor_set_solar_date (date, y, m, d, h, &error)) << (error ? error->message : "");
  }
};

struct IcuLunar {
  int year, month, day;
  bool leap;
  int cycle_year; // 1 to 60
  int julian_day;
};

class IcuChinese {
public:
  IcuChinese ()
  {
    UErrorCode status = U_ZERO_ERROR;
    auto *g = new icu::GregorianCalendar (icu::TimeZone::getGMT ()->clone (), status);
    g->setGregorianChange (-1e300, status);
    greg_.reset (g);
    chinese_.reset (icu::Calendar::createInstance (
        icu::TimeZone::getGMT ()->clone (), icu::Locale ("zh@calendar=chinese"), status));
    EXPECT_TRUE (U_SUCCESS (status));
  }
  IcuLunar
  of (int y, int m, int d)
  {
    UErrorCode status = U_ZERO_ERROR;
    greg_->clear ();
    greg_->set (y, m - 1, d, 12, 0, 0);
    chinese_->setTime (greg_->getTime (status), status);
    IcuLunar r;
    r.year = chinese_->get (UCAL_EXTENDED_YEAR, status) - 2637;
    r.month = chinese_->get (UCAL_MONTH, status) + 1;
    r.day = chinese_->get (UCAL_DATE, status);
    r.leap = chinese_->get (UCAL_IS_LEAP_MONTH, status) != 0;
    r.cycle_year = chinese_->get (UCAL_YEAR, status);
    r.julian_day = greg_->get (UCAL_JULIAN_DAY, status);
    EXPECT_TRUE (U_SUCCESS (status));
    return r;
  }

private:
  std::unique_ptr<icu::Calendar> greg_, chinese_;
};

// Lunar months (as Gregorian ranges, end excluded) that ICU's Chinese
// calendar places differently from the almanacs: months whose new moon
// falls within minutes of midnight in Beijing, which ICU's approximate
// astronomy puts on the other side, and the leap months of the almanacs of
// 1917 to 1933, kept in Beijing's local mean time.  Published dates of
// those years are checked in PublishedDates.
struct Range {
  int y1, m1, d1, y2, m2, d2;
};
const Range icu_differs[] = {
  { 1917, 3, 23, 1917, 5, 21 },
  { 1922, 6, 25, 1922, 8, 23 },
  { 1933, 7, 22, 1933, 8, 21 },
  { 1954, 2, 3, 1954, 3, 5 },
  { 1954, 11, 25, 1954, 12, 25 },
  { 1955, 2, 22, 1955, 3, 24 },
  { 1956, 12, 2, 1957, 1, 1 },
  { 1978, 9, 2, 1978, 10, 2 },
  { 1987, 7, 26, 1987, 9, 23 },
  { 1999, 1, 17, 1999, 2, 16 },
  { 2012, 8, 17, 2012, 9, 16 },
  { 2018, 11, 7, 2018, 12, 7 },
  { 2027, 2, 6, 2027, 3, 8 },
  { 2030, 2, 2, 2030, 3, 4 },
};

bool
where_icu_differs (int y, int m, int d)
{
  long day = y * 10000L + m * 100 + d;
  for (const Range &r : icu_differs)
    if (day >= r.y1 * 10000L + r.m1 * 100 + r.d1 && day < r.y2 * 10000L + r.m2 * 100 + r.d2)
      return true;
  return false;
}

// Every day from 1 February 1900 to the end of lunar 2049.
TEST_F (Azor, EveryDayAgreesWithIcuAndRoundTrips)
{
  IcuChinese icu;
  GDate day;
  g_date_clear (&day, 1);
  g_date_set_dmy (&day, 1, G_DATE_FEBRUARY, 1900);
  int failures = 0, checked = 0;
  RezezAzor *back = rezez_azor_new ();
  for (; failures < 10; g_date_add_days (&day, 1))
    {
      int y = g_date_get_year (&day), m = g_date_get_month (&day), d = g_date_get_day (&day);
      IcuLunar ref = icu.of (y, m, d);
      if (ref.year > 2049)
        break;
      GError *error = NULL;
      if (!rezez_azor_set_solar_date (date, y, m, d, 12, &error))
        {
          ADD_FAILURE () << y << "-" << m << "-" << d << ": " << error->message;
          g_error_free (error);
          failures++;
          continue;
        }
      std::string got = fmt ("%(nian) %(yue) %(ri)");
      if (where_icu_differs (y, m, d))
        {
          GError *e = NULL;
          RezezAzor *lunar_back = rezez_azor_new ();
          std::string yue = fmt ("%(yue)");
          bool leap = yue[0] == '*';
          EXPECT_TRUE (rezez_azor_set_rezez_azor (lunar_back, std::stoi (fmt ("%(nian)")),
              std::stoi (leap ? yue.substr (1) : yue), std::stoi (fmt ("%(ri)")), 12, leap, &e));
          gchar *s = rezez_azor_strftime (lunar_back, "%(year)-%(month)-%(day)");
          EXPECT_EQ (
              std::string (s), std::to_string (y) + "-" + std::to_string (m) + "-" + std::to_string (d));
          g_free (s);
          g_object_unref (lunar_back);
          checked++;
          continue;
        }
      std::string want = std::to_string (ref.year) + " " + (ref.leap ? "*" : "") + std::to_string (ref.month)
                         + " " + std::to_string (ref.day);
      // Year and day from the sexagenary cycles: ICU's cycle year, and the
      // day's place in the unbroken cycle of days (JD + 49) mod 60.
      std::string cycles = fmt ("%(Y60) %(D60) %(D8)");
      std::string want_cycles = cycle_name (ref.cycle_year - 1) + " "
                                + cycle_name ((ref.julian_day + 49) % 60) + " "
                                + cycle_name ((ref.julian_day + 49) % 60);
      if (got != want || cycles != want_cycles)
        {
          ADD_FAILURE () << y << "-" << m << "-" << d << ": " << got << " / " << cycles << ", ICU " << want
                         << " / " << want_cycles;
          failures++;
        }
      // And back.
      if (!rezez_azor_set_rezez_azor (back, ref.year, ref.month, ref.day, 12, ref.leap, &error))
        {
          ADD_FAILURE () << want << ": " << error->message;
          g_error_free (error);
          failures++;
          continue;
        }
      gchar *s = rezez_azor_strftime (back, "%(year)-%(month)-%(day)");
      std::string solar_back = s;
      g_free (s);
      if (solar_back != std::to_string (y) + "-" + std::to_string (m) + "-" + std::to_string (d))
        {
          ADD_FAILURE () << want << " back to " << solar_back;
          failures++;
        }
      checked++;
    }
  g_object_unref (back);
  EXPECT_GT (checked, 54000);
}

// The month pillars follow the year's stem (the month of Yín of a year
// with stem s has stem 2 s + 2), both from the lunar months and from the
// solar terms; the hour pillar follows the day's stem likewise.
TEST_F (Azor, PillarsFollowTheirYearAndDay)
{
  auto index = [] (const std::string &pair, int *stem, int *branch) {
    *stem = *branch = -1;
    for (int s = 0; s < 10; s++)
      for (int b = 0; b < 12; b++)
        if (pair == std::string (STEMS[s]) + BRANCHES[b])
          *stem = s, *branch = b;
  };
  GDate day;
  g_date_clear (&day, 1);
  g_date_set_dmy (&day, 1, G_DATE_FEBRUARY, 1900);
  for (int n = 0; n < 54000; n += 7, g_date_add_days (&day, 7))
    {
      int y = g_date_get_year (&day), m = g_date_get_month (&day), d = g_date_get_day (&day);
      int hour = n % 24;
      solar (y, m, d, hour);
      int ys, yb, ms, mb, ds, db, hs, hb, ys8, yb8, ms8, mb8;
      index (fmt ("%(Y60)"), &ys, &yb);
      index (fmt ("%(M60)"), &ms, &mb);
      index (fmt ("%(D60)"), &ds, &db);
      index (fmt ("%(H60)"), &hs, &hb);
      index (fmt ("%(Y8)"), &ys8, &yb8);
      index (fmt ("%(M8)"), &ms8, &mb8);
      ASSERT_GE (ys * ms * ds * hs * ys8 * ms8, 0) << y << "-" << m << "-" << d;
      std::string yue = fmt ("%(yue)");
      int lunar_month = std::stoi (yue[0] == '*' ? yue.substr (1) : yue);
      EXPECT_EQ (mb, (lunar_month + 1) % 12);
      EXPECT_EQ (ms, (2 * (ys % 5) + 2 + lunar_month - 1) % 10);
      EXPECT_EQ (ms8, (2 * (ys8 % 5) + 2 + (mb8 + 10) % 12) % 10) << y << "-" << m << "-" << d;
      EXPECT_EQ (hb, ((hour + 1) % 24) / 2);
      EXPECT_EQ (hs, (2 * (ds % 5) + hb) % 10);
      // The animal is the year's branch.
      static const char *const animals[] = { "Mouse", "Ox", "Tiger", "Rabbit", "Dragon", "Snake", "Horse",
        "Goat", "Monkey", "Rooster", "Dog", "Pig" };
      EXPECT_EQ (fmt ("%(shengxiao)"), animals[yb]);
    }
}

TEST_F (Azor, PublishedDates)
{
  struct {
    int y, m, d;
    const char *lunar;
  } cases[] = {
    // New Year's days.
    { 1912, 2, 18, "1912-1-1" },
    { 1949, 1, 29, "1949-1-1" },
    { 1954, 2, 3, "1954-1-1" },
    { 1955, 1, 24, "1955-1-1" },
    { 1978, 2, 7, "1978-1-1" },
    { 1987, 1, 29, "1987-1-1" },
    { 1999, 2, 16, "1999-1-1" },
    { 2000, 2, 5, "2000-1-1" },
    { 2012, 1, 23, "2012-1-1" },
    { 2018, 2, 16, "2018-1-1" },
    { 2020, 1, 25, "2020-1-1" },
    { 2024, 2, 10, "2024-1-1" },
    { 2025, 1, 29, "2025-1-1" },
    { 2026, 2, 17, "2026-1-1" },
    { 2027, 2, 6, "2027-1-1" },
    { 2030, 2, 3, "2030-1-1" },
    // The eves before them.
    { 2027, 2, 5, "2026-12-29" },
    { 2030, 2, 2, "2029-12-30" },
    // Leap months.
    { 1917, 3, 23, "1917-*2-1" },
    { 1922, 6, 25, "1922-*5-1" },
    { 1987, 7, 26, "1987-*6-1" },
    { 2017, 7, 23, "2017-*6-1" },
    { 2020, 5, 23, "2020-*4-1" },
    { 2023, 3, 22, "2023-*2-1" },
    // Mid-Autumn festivals.
    { 2023, 9, 29, "2023-8-15" },
    { 2024, 9, 17, "2024-8-15" },
    { 2025, 10, 6, "2025-8-15" },
  };
  for (const auto &c : cases)
    {
      solar (c.y, c.m, c.d);
      EXPECT_EQ (fmt ("%(nian)-%(yue)-%(ri)"), c.lunar) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST_F (Azor, WorkedExamples)
{
  // 1 February 1900: lunar 1900-1-2, a Gēng Zǐ year of the Mouse.
  solar (1900, 2, 1);
  EXPECT_EQ (fmt ("%(nian)-%(yue)-%(ri)"), "1900-1-2");
  EXPECT_EQ (fmt ("%(NIAN) %(shengxiao)"), "GēngZǐ Mouse");
  // 10 February 2024: the first day of 2024, Jiǎ Chén, the Dragon.
  solar (2024, 2, 10);
  EXPECT_EQ (fmt ("%(nian)-%(yue)-%(ri)"), "2024-1-1");
  EXPECT_EQ (fmt ("%(Y60) %(M60) %(shengxiao)"), "JiǎChén BǐngYín Dragon");
  EXPECT_EQ (fmt ("%(YUE) %(RI)"), "Jan Chūyī");
  // Lichun 2024 is 4 February: month 1 of the solar-term count from that
  // day, month 12 of 2023 the day before.
  solar (2024, 2, 4);
  EXPECT_EQ (fmt ("%(Y8) %(M8)"), "JiǎChén BǐngYín");
  solar (2024, 2, 3);
  EXPECT_EQ (fmt ("%(Y8) %(M8)"), "GuǐMǎo YǐChǒu");
  // Xiaohan 2024 (6 January) opens the twelfth month of 2023.
  solar (2024, 1, 5);
  EXPECT_EQ (fmt ("%(M8)"), "JiǎZǐ");
  solar (2024, 1, 6);
  EXPECT_EQ (fmt ("%(M8)"), "YǐChǒu");
  // A leap month: the second month of 2023 was doubled.
  solar (2023, 3, 22);
  EXPECT_EQ (fmt ("%(yue)-%(ri) %(YUE)"), "*2-1 RùnFeb");
  // 1 October 1949 was a Jiǎ Zǐ day.
  solar (1949, 10, 1);
  EXPECT_EQ (fmt ("%(D60)"), "JiǎZǐ");
}

TEST_F (Azor, TheLunarDayBeginsAtElevenInTheEvening)
{
  solar (2024, 2, 9, 22);
  EXPECT_EQ (fmt ("%(nian)-%(yue)-%(ri) %(D60) %(H60)"), "2023-12-30 GuǐMǎo GuǐHài");
  solar (2024, 2, 9, 23);
  EXPECT_EQ (fmt ("%(nian)-%(yue)-%(ri) %(D60) %(H60)"), "2024-1-1 JiǎChén JiǎZǐ");
  EXPECT_EQ (fmt ("%(year)-%(month)-%(day) %(hour)"), "2024-2-9 23");
  solar (2024, 2, 10, 0);
  EXPECT_EQ (fmt ("%(nian)-%(yue)-%(ri) %(D60) %(H60)"), "2024-1-1 JiǎChén JiǎZǐ");
  // Hour 24 is hour 0.
  solar (2024, 2, 10, 24);
  EXPECT_EQ (fmt ("%(hour) %(ri)"), "0 1");
  // From the lunar side: the first day at 23:00 is the solar evening
  // before.
  GError *error = NULL;
  ASSERT_TRUE (rezez_azor_set_rezez_azor (date, 2024, 1, 1, 23, FALSE, &error));
  EXPECT_EQ (fmt ("%(year)-%(month)-%(day) %(D60)"), "2024-2-9 JiǎChén");
  ASSERT_TRUE (rezez_azor_set_rezez_azor (date, 2023, 2, 1, 12, TRUE, &error));
  EXPECT_EQ (fmt ("%(year)-%(month)-%(day)"), "2023-3-22");
  // The very first lunar day, and its evening before.
  ASSERT_TRUE (rezez_azor_set_rezez_azor (date, 1900, 1, 1, 12, FALSE, &error));
  EXPECT_EQ (fmt ("%(year)-%(month)-%(day) %(D60) %(Y8) %(M8)"), "1900-1-31 JiǎChén JǐHài DīngChǒu");
  ASSERT_TRUE (rezez_azor_set_rezez_azor (date, 1900, 1, 1, 23, FALSE, &error));
  EXPECT_EQ (fmt ("%(year)-%(month)-%(day) %(D60)"), "1900-1-30 JiǎChén");
}

TEST_F (Azor, Refusals)
{
  struct {
    bool lunar;
    int y, m, d, h;
    bool leap;
    int code;
    const char *message;
  } cases[] = {
    { false, 1900, 1, 31, 0, false, REZEZ_AZOR_ERROR_YEAR, "Year out of range." },
    { false, 1900, 1, 15, 0, false, REZEZ_AZOR_ERROR_YEAR, "Year out of range." },
    { false, 1899, 12, 31, 0, false, REZEZ_AZOR_ERROR_YEAR, "Year out of range." },
    { false, 2051, 1, 1, 0, false, REZEZ_AZOR_ERROR_YEAR, "Year out of range." },
    { false, 2050, 6, 1, 0, false, REZEZ_AZOR_ERROR_YEAR, "Year out of range. \"2050\"" },
    { false, 2024, 13, 1, 0, false, REZEZ_AZOR_ERROR_MONTH, "Month out of range." },
    { false, 2024, 0, 1, 0, false, REZEZ_AZOR_ERROR_MONTH, "Month out of range." },
    { false, 2024, 2, 30, 0, false, REZEZ_AZOR_ERROR_DAY, "Day out of range: \"30\"" },
    { false, 2023, 2, 29, 0, false, REZEZ_AZOR_ERROR_DAY, "Day out of range: \"29\"" },
    { false, 2024, 4, 0, 0, false, REZEZ_AZOR_ERROR_DAY, "Day out of range: \"0\"" },
    { false, 2024, 4, 1, 25, false, REZEZ_AZOR_ERROR_HOUR, "Hour out of range." },
    { false, 2024, 4, 1, -1, false, REZEZ_AZOR_ERROR_HOUR, "Hour out of range." },
    { true, 1899, 1, 1, 0, false, REZEZ_AZOR_ERROR_YEAR, "Year out of range." },
    { true, 2050, 1, 1, 0, false, REZEZ_AZOR_ERROR_YEAR, "Year out of range." },
    { true, 2024, 13, 1, 0, false, REZEZ_AZOR_ERROR_MONTH, "Month out of range." },
    { true, 2024, 1, 1, 24 + 1, false, REZEZ_AZOR_ERROR_HOUR, "Hour out of range." },
    { true, 2024, 1, 31, 0, false, REZEZ_AZOR_ERROR_DAY, "Day out of range: \"31\"" },
    { true, 2024, 1, 0, 0, false, REZEZ_AZOR_ERROR_DAY, "Day out of range: \"0\"" },
    { true, 2024, 3, 1, 0, true, REZEZ_AZOR_ERROR_LEAP, "3 is not a leap month in year 2024.\n" },
    { true, 2023, 3, 1, 0, true, REZEZ_AZOR_ERROR_LEAP, "3 is not a leap month in year 2023.\n" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (testing::Message () << c.y << "-" << c.m << "-" << c.d << " " << c.h);
      GError *error = NULL;
      gboolean ok = c.lunar ? rezez_azor_set_rezez_azor (date, c.y, c.m, c.d, c.h, c.leap, &error)
                            : rezez_azor_set_solar_date (date, c.y, c.m, c.d, c.h, &error);
      EXPECT_FALSE (ok);
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->domain, REZEZ_AZOR_ERROR);
      EXPECT_EQ (error->code, c.code);
      EXPECT_STREQ (error->message, c.message);
      g_error_free (error);
    }
  // The year, month and hour checks change nothing.
  solar (2024, 2, 10);
  GError *error = NULL;
  EXPECT_FALSE (rezez_azor_set_solar_date (date, 2024, 13, 5, 0, &error));
  g_clear_error (&error);
  EXPECT_EQ (fmt ("%(year)-%(month)-%(day) %(nian)-%(yue)-%(ri)"), "2024-2-10 2024-1-1");
  // The last lunar day of the table, and the solar day after it.
  EXPECT_TRUE (rezez_azor_set_rezez_azor (date, 2049, 12, 29, 0, FALSE, &error));
  EXPECT_EQ (fmt ("%(year)-%(month)-%(day)"), "2050-1-22");
  solar (2050, 1, 22);
  EXPECT_FALSE (rezez_azor_set_solar_date (date, 2050, 1, 23, 0, &error));
  EXPECT_EQ (error->code, REZEZ_AZOR_ERROR_YEAR);
  g_clear_error (&error);
}

// A date never set has no festivals and no solar term: an empty text.
TEST_F (Azor, DateNeverSetHasNoFestivals)
{
  EXPECT_EQ (take (rezez_azor_get_jieri (date, "a")), "");
  EXPECT_EQ (take (rezez_azor_get_jieri (date, " ")), "");
  EXPECT_EQ (fmt ("%(jieri)"), "");
}

TEST_F (Azor, NumberWordsAndDecimals)
{
  solar (2024, 10, 1, 0);
  EXPECT_EQ (fmt ("%(YEAR)"), "èrlíngèrsì");
  EXPECT_EQ (fmt ("%(MONTH)"), "yīshí");
  EXPECT_EQ (fmt ("%(DAY)"), "yī");
  EXPECT_EQ (fmt ("%(HOUR)"), "língshí");
  solar (1999, 12, 31, 21);
  EXPECT_EQ (fmt ("%(YEAR)|%(MONTH)|%(DAY)|%(HOUR)"), "yījiǔjiǔjiǔ|shíèr|sānshíyī|èrshíyī");
  solar (2008, 8, 20, 15);
  EXPECT_EQ (fmt ("%(MONTH)|%(DAY)|%(HOUR)"), "bā|èrshí|shíwǔ");
  EXPECT_EQ (fmt ("%(year)/%(month)/%(day) %(hour)h"), "2008/8/20 15h");
  // Every occurrence, and text around the placeholders untouched.
  EXPECT_EQ (fmt ("[%(day)] %(day) %(dayx) %(DAY"), "[20] 20 %(dayx) %(DAY");
  EXPECT_EQ (fmt (""), "");
  // The lunar hour's branch by hour / 2, and the decimal hour.
  solar (2008, 8, 20, 5);
  EXPECT_EQ (fmt ("%(SHI) %(shi) %(H8)"), "Yín 5 " + fmt ("%(H60)"));
}

TEST_F (Azor, FestivalsAndSolarTerms)
{
  struct {
    int y, m, d;
    const char *jieri;
  } cases[] = {
    { 2024, 2, 10, "春节" },    // lunar 1-1
    { 2024, 2, 24, "元宵节" },  // lunar 1-15
    { 2024, 10, 1, "国庆节" },  // solar 10-01
    { 2024, 5, 12, "母亲节" },  // second Sunday of May
    { 2024, 6, 16, "父亲节" },  // third Sunday of June
    { 2024, 11, 28, "感恩节" }, // fourth Thursday of November
    { 2024, 2, 4, "Lìchūn" },   // published solar-term dates
    { 2025, 2, 3, "Lìchūn" },
    { 2024, 6, 21, "Xiàzhì" },
    { 2024, 12, 21, "Dōngzhì" },
    { 2025, 4, 4, "Qīngmíng" },
    { 2025, 3, 20, "Chūnfēn" },
    { 2024, 3, 1, "" },
    { 2023, 2, 21, "龙抬头" }, // lunar 2-2
    { 2023, 3, 23, "" },       // leap 2-2: no festival again
    { 2025, 1, 1, "元旦" },
  };
  for (const auto &c : cases)
    {
      solar (c.y, c.m, c.d);
      EXPECT_EQ (take (rezez_azor_get_jieri (date, " ")), c.jieri) << c.y << "-" << c.m << "-" << c.d;
    }
  // Several on one day, each after the delimiter, ends trimmed.
  solar (2027, 10, 1); // lunar 2027-8-26 and National Day
  EXPECT_EQ (take (rezez_azor_get_jieri (date, " ")), "国庆节");
  solar (2001, 10, 1); // Mid-Autumn Festival on National Day
  EXPECT_EQ (take (rezez_azor_get_jieri (date, "\n")), "中秋节\n国庆节");
  EXPECT_EQ (fmt ("%(jieri)"), "中秋节");
  solar (2019, 4, 5); // Qingming 2019 is 5 April
  // Only white space is trimmed, not another delimiter.
  EXPECT_EQ (take (rezez_azor_get_jieri (date, ";")), ";Qīngmíng");
  // %(jieri): the first word; a romanised name whole, whatever its bytes.
  solar (2024, 2, 4);
  EXPECT_EQ (fmt ("%(jieri)"), "Lìchūn");
  solar (2019, 4, 5);
  EXPECT_EQ (fmt ("%(jieri)"), "Qīngmíng");
  solar (2024, 3, 1);
  EXPECT_EQ (fmt ("<%(jieri)>"), "<>");
}

TEST_F (Azor, TermDatesOfTheFormula)
{
  // Xiaohan 1900 falls on 6 January, Lichun 2024 on 4 February.
  solar (1900, 2, 4);
  EXPECT_EQ (take (rezez_azor_get_jieri (date, " ")), "Lìchūn");
  solar (1901, 1, 6);
  EXPECT_EQ (take (rezez_azor_get_jieri (date, " ")), "Xiǎohán");
}

TEST (AzorVersion, CheckVersion)
{
  EXPECT_EQ (rezez_azor_major_version, 2u);
  EXPECT_EQ (rezez_azor_minor_version, 4u);
  EXPECT_EQ (rezez_azor_micro_version, 0u);
  struct {
    int major, minor, micro;
    const char *answer;
  } cases[] = {
    { 2, 4, 0, NULL },
    { 2, 0, 0, NULL },
    { 2, 3, 99, NULL },
    { 2, 0, 400, NULL },
    { 3, 0, 0, "RezezAzor version too old (major mismatch)" },
    { 1, 9, 9, "RezezAzor version too new (major mismatch)" },
    { 2, 4, 1, "RezezAzor version too old (micro mismatch)" },
    { 2, 5, 0, "RezezAzor version too old (micro mismatch)" },
    { 2, 0, -1, "RezezAzor version too new (micro mismatch)" },
    { 2, -1, 50, "RezezAzor version too new (micro mismatch)" },
  };
  for (const auto &c : cases)
    {
      const char *answer = rezez_azor_check_version (c.major, c.minor, c.micro);
      if (c.answer)
        EXPECT_STREQ (answer, c.answer);
      else
        EXPECT_EQ (answer, nullptr);
    }
}

TEST (AzorTypes, ErrorDomainAndEnumeration)
{
  EXPECT_STREQ (g_quark_to_string (REZEZ_AZOR_ERROR), "xejuvant-error-quark");
  GEnumClass *klass = G_ENUM_CLASS (g_type_class_ref (REZEZ_TYPE_AZOR_ERROR));
  const char *nicks[] = { "internal", "year", "month", "day", "hour", "leap" };
  const char *names[] = { "REZEZ_AZOR_ERROR_INTERNAL", "REZEZ_AZOR_ERROR_YEAR", "REZEZ_AZOR_ERROR_MONTH",
    "REZEZ_AZOR_ERROR_DAY", "REZEZ_AZOR_ERROR_HOUR", "REZEZ_AZOR_ERROR_LEAP" };
  for (int i = 0; i < 6; i++)
    {
      EXPECT_STREQ (g_enum_get_value (klass, i)->value_nick, nicks[i]);
      EXPECT_STREQ (g_enum_get_value (klass, i)->value_name, names[i]);
    }
  g_type_class_unref (klass);
  EXPECT_STREQ (g_type_name (REZEZ_TYPE_AZOR), "RezezAzor");
  EXPECT_EQ (g_type_parent (REZEZ_TYPE_AZOR), G_TYPE_OBJECT);
}

TEST (AzorLifecycle, FreeReleasesEarlyAndNothingBreaks)
{
  LogCapture log ("RezezAzor", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION));
  RezezAzor *date = rezez_azor_new ();
  GError *error = NULL;
  ASSERT_TRUE (rezez_azor_set_solar_date (date, 2024, 2, 10, 0, &error));
  rezez_azor_free (date);
  EXPECT_FALSE (rezez_azor_set_solar_date (date, 2024, 2, 10, 0, &error));
  EXPECT_EQ (take (rezez_azor_get_jieri (date, " ")), "");
  EXPECT_EQ (take (rezez_azor_strftime (date, "%(ri)")), "%(ri)");
  rezez_azor_free (date);
  g_object_unref (date);
  rezez_azor_free (NULL);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_CRITICAL, "date != NULL"));

  // A date never set formats to empty names rather than reading outside
  // its tables.
  date = rezez_azor_new ();
  EXPECT_EQ (take (rezez_azor_strftime (date, "[%(YUE)][%(RI)][%(yue)]")), "[][][0]");
  g_object_unref (date);
}

} // namespace
