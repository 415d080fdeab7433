// Hijri calendars: the arithmetic calendar and the Umm al-Qura table
// against ICU's Islamic calendars, the worked dates, names, events, the
// helpers and the GDate entry points.
#include <xeumber/lopim-prayer.h>

#include "log-capture.h"
#include "solar_peer.h"

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A conversion result that frees its event list.
struct Result : ConvertedDate {
  // Value-initialising the base zeroes its fields, so event is null until a conversion fills it
  // and the destructor may run on a Result whose conversion was refused.
  Result () : ConvertedDate ()
  {
  }
  ~Result ()
  {
    // One free releases the whole list, as the strings are not freed one by one. A Result owns its
    // list alone, so fill it in place through a pointer.
    free (event);
  }
  std::vector<std::string>
  events () const
  {
    std::vector<std::string> out;
    // The list ends with a null pointer. A null event, as after a refused conversion, gives an
    // empty vector.
    for (char **e = event; e && *e; e++)
      out.push_back (*e);
    return out;
  }
};

// An ICU calendar in UTC, set by Julian day.
struct IcuCalendar {
  std::unique_ptr<icu::Calendar> cal;
  explicit IcuCalendar (const char *locale)
  {
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone it is given, while getGMT returns a shared one
    // that must not be deleted; hence the clone.
    cal.reset (
        icu::Calendar::createInstance (icu::TimeZone::getGMT ()->clone (), icu::Locale (locale), status));
    EXPECT_TRUE (U_SUCCESS (status)) << locale;
    // Proleptic Gregorian throughout.
    if (auto *g = dynamic_cast<icu::GregorianCalendar *> (cal.get ()))
      g->setGregorianChange (-1e300, status);
  }
  void
  set_jd (double jd)
  {
    UErrorCode status = U_ZERO_ERROR;
    // 2440587.5 is the Julian day of 1 January 1970, 0h UTC, and ICU counts milliseconds from
    // there. The added 43200000 is twelve hours: a midnight such as 2451544.5 becomes 10957 days
    // plus noon, so rounding can't push the time into the neighbouring date.
    cal->setTime ((jd - 2440587.5) * 86400000.0 + 43200000.0, status);
  }
  int
  get (UCalendarDateFields f)
  {
    UErrorCode status = U_ZERO_ERROR;
    return cal->get (f, status);
  }
  int
  month_length ()
  {
    UErrorCode status = U_ZERO_ERROR;
    // The length is that of the month the calendar stands in, so it must be set to a day first.
    return cal->getActualMaximum (UCAL_DATE, status);
  }
};

TEST (ArithmeticCalendar, WorkedDates)
{
  Result r;
  // h_date takes a Gregorian day, month and year and returns 0 on success. ASSERT stops the test
  // on a refusal, before the fields are compared.
  ASSERT_EQ (h_date (&r, 19, 7, 622), 0);
  EXPECT_EQ (r.day, 1);
  EXPECT_EQ (r.month, 1);
  EXPECT_EQ (r.year, 1);
  EXPECT_STREQ (r.units, "A.H");
  // The 621 years before 622 have 621 * 365 + 155 - 6 + 1 = 226815 days, and 19 July is day 200 of
  // a common year. That makes 227015, with 1 January of year 1 as day 1.
  EXPECT_EQ (g_absolute (19, 7, 622), 227015);
  EXPECT_EQ (h_absolute (1, 1, 1), HijriEpoch);
  EXPECT_EQ (g_absolute (1, 1, 1), GregorianEpoch);
  // Weekdays count from Sunday as 0, and 227015 leaves 5 when divided by 7: a Friday.
  EXPECT_EQ (r.weekday, 5);
  EXPECT_EQ (r.events (), std::vector<std::string>{ "Islamic New Year" });

  Result g;
  ASSERT_EQ (g_date (&g, 1, 1, 1), 0);
  EXPECT_EQ (g.day, 19);
  EXPECT_EQ (g.month, 7);
  EXPECT_EQ (g.year, 622);
  EXPECT_STREQ (g.units, "A.D");
  EXPECT_TRUE (g.events ().empty ());

  Result y2k;
  ASSERT_EQ (h_date (&y2k, 1, 1, 2000), 0);
  EXPECT_EQ (y2k.day, 24);
  EXPECT_EQ (y2k.month, 9);
  EXPECT_EQ (y2k.year, 1420);
  EXPECT_EQ (y2k.weekday, 6);
}

TEST (ArithmeticCalendar, NamesAndMonthLengths)
{
  Result r;
  ASSERT_EQ (h_date (&r, 1, 1, 2000), 0);
  // The frm_ fields describe the date passed in and the to_ fields the result, so h_date puts
  // Gregorian names in the first and Hijri names in the second.
  EXPECT_STREQ (r.frm_dname, "Saturday");
  EXPECT_STREQ (r.frm_dname_sh, "Sat");
  EXPECT_STREQ (r.frm_mname, "January");
  EXPECT_STREQ (r.frm_mname_sh, "Jan");
  EXPECT_STREQ (r.to_dname, "Sabt");
  EXPECT_STREQ (r.to_dname_sh, "Sab");
  EXPECT_STREQ (r.to_mname, "Ramadan");
  EXPECT_STREQ (r.to_mname_sh, "Ram");
  // The fields ending in 2 belong to the month after the result's, here Shawwal with 29 days after
  // Ramadan with 30.
  EXPECT_STREQ (r.to_mname2, "Shawwal");
  EXPECT_EQ (r.frm_numdays, 31);
  EXPECT_EQ (r.to_numdays, 30);
  EXPECT_EQ (r.to_numdays2, 29);

  // After the last month comes the first: 1 Ramadan 1420 is
  // 9 December 1999.
  Result last;
  ASSERT_EQ (g_date (&last, 1, 9, 1420), 0);
  EXPECT_EQ (last.day, 9);
  EXPECT_EQ (last.month, 12);
  EXPECT_EQ (last.year, 1999);
  EXPECT_STREQ (last.to_mname, "December");
  EXPECT_STREQ (last.to_mname2, "January");
  EXPECT_EQ (last.to_numdays2, 31);
  EXPECT_STREQ (last.frm_mname, "Ramadan");
  // Both name tables take the same weekday index. After g_date the source names are the Hijri
  // ones, the reverse of h_date above.
  EXPECT_STREQ (last.frm_dname, h_day[last.weekday]);
  EXPECT_STREQ (last.to_dname, g_day[last.weekday]);

  // Months count from 1, so entry 0 is a filler and the null at 13 ends the table. The weekday
  // tables start at 0 and end with the null at 7.
  EXPECT_STREQ (h_month[0], "skip");
  EXPECT_EQ (h_month[13], nullptr);
  EXPECT_STREQ (h_month[12], "Thul-Hijja");
  EXPECT_STREQ (h_month_short[10], "Sha");
  EXPECT_EQ (g_day[7], nullptr);
  EXPECT_STREQ (h_day[5], "Jumaa");
}

TEST (ArithmeticCalendar, EventsOfTheDayInTableOrder)
{
  struct Case {
    int hday, hmonth;
    std::vector<std::string> events;
  } cases[] = {
    { 9, 12, { "Hajj to Makkah - day #2", "Day of Arafah" } },
    { 10, 12, { "Hajj to Makkah - day #3", "Eid Al-Adhaa - day #1" } },
    { 21, 9, { "Liberation of Makkah (8 A.H)", "Quran Revealed - day #1" } },
    { 1, 10, { "Eid Al-Fitr" } },
    { 2, 10, {} },
  };
  for (const Case &c : cases)
    {
      // The Gregorian day of the Hijri day, then back.
      Result g;
      // The events are read from a Hijri result, so the day goes out through g_date and returns
      // through h_date. 1445 is a leap year of the 30-year cycle (1445 = 48 * 30 + 5).
      ASSERT_EQ (g_date (&g, c.hday, c.hmonth, 1445), 0);
      Result h;
      ASSERT_EQ (h_date (&h, g.day, g.month, g.year), 0);
      EXPECT_EQ (h.day, c.hday);
      EXPECT_EQ (h.events (), c.events) << c.hday << "/" << c.hmonth;
    }
  Result israa;
  ASSERT_EQ (g_date (&israa, 27, 7, 1440), 0);
  Result back;
  ASSERT_EQ (h_date (&back, israa.day, israa.month, israa.year), 0);
  // The size is asserted first because the next line indexes the second entry.
  ASSERT_EQ (back.events ().size (), 2u);
  EXPECT_EQ (back.events ()[1], "Al-Israa wa Al-Miaaraj");

  char **list = nullptr;
  // The table's size is given in bytes, and the day comes before the month: 1, 9 is 1 Ramadan. The
  // caller owns the list, which has no Result around it here and is freed by hand.
  ASSERT_EQ (get_events (&list, h_events_table, sizeof h_events_table, 1, 9), 0);
  ASSERT_NE (list, nullptr);
  EXPECT_STREQ (list[0], "First day of month-long Fasting");
  EXPECT_EQ (list[1], nullptr);
  free (list);
}

TEST (ArithmeticCalendar, AgreesWithIcuCivilCalendar)
{
  IcuCalendar civil ("en@calendar=islamic-civil");
  IcuCalendar greg ("en@calendar=gregorian");
  int checked = 0;
  double start = peer::julian_day (622, 7, 19);
  double end = peer::julian_day (2600, 1, 1);
  for (double jd = start; jd < end; jd += 1)
    {
      // Every day of 1900 to 2100, a day in eleven elsewhere.
      double dense_start = peer::julian_day (1900, 1, 1);
      double dense_end = peer::julian_day (2100, 1, 1);
      // Whole days separate jd and start, so the cast loses nothing. Eleven shares no factor with
      // seven, so the sampled days run through all the weekdays.
      if ((jd < dense_start || jd > dense_end) && (long) (jd - start) % 11)
        continue;
      greg.set_jd (jd);
      // ICU counts months from 0, hence the + 1 here. It counts weekdays from Sunday as 1, hence
      // the - 1 in the weekday check below.
      int gy = greg.get (UCAL_YEAR), gm = greg.get (UCAL_MONTH) + 1, gd = greg.get (UCAL_DATE);
      civil.set_jd (jd);
      int hy = civil.get (UCAL_YEAR), hm = civil.get (UCAL_MONTH) + 1, hd = civil.get (UCAL_DATE);
      Result h;
      // The loop uses ASSERT so that a disagreement ends the test at the first bad day and does
      // not repeat over thousands of later ones.
      ASSERT_EQ (h_date (&h, gd, gm, gy), 0);
      ASSERT_EQ (h.year, hy) << gy << "-" << gm << "-" << gd;
      ASSERT_EQ (h.month, hm) << gy << "-" << gm << "-" << gd;
      ASSERT_EQ (h.day, hd) << gy << "-" << gm << "-" << gd;
      ASSERT_EQ (h.weekday, civil.get (UCAL_DAY_OF_WEEK) - 1);
      // Both ICU calendars still stand on jd, so month_length answers for the month of the day
      // being compared.
      ASSERT_EQ (h.to_numdays, civil.month_length ()) << hy << "/" << hm;
      ASSERT_EQ (h.frm_numdays, greg.month_length ());
      Result g;
      ASSERT_EQ (g_date (&g, hd, hm, hy), 0);
      ASSERT_EQ (g.year, gy);
      ASSERT_EQ (g.month, gm);
      ASSERT_EQ (g.day, gd);
      ASSERT_EQ (g.weekday, h.weekday);
      ASSERT_EQ (g.frm_numdays, civil.month_length ());
      checked++;
    }
  // The dense span alone holds 200 * 365 + 49 + 1 = 73050 days, while the sampled days outside it
  // come to about 59000. A loop that left out the dense span would therefore fail here.
  EXPECT_GT (checked, 70000);
}

TEST (ArithmeticCalendar, YearsBeforeTheEras)
{
  // 1 Muharram of the year before the epoch.
  int n = h_absolute (1, 1, 0);
  Result g;
  // g_date has no year 0 and takes the year before year 1 as -1, whereas h_absolute counts
  // straight through and calls it 0. Both must name the same day.
  ASSERT_EQ (g_date (&g, 1, 1, -1), 0);
  EXPECT_EQ (g_absolute (g.day, g.month, g.year), n);
  Result h;
  ASSERT_EQ (h_date (&h, g.day, g.month, g.year), 0);
  EXPECT_EQ (h.day, 1);
  EXPECT_EQ (h.month, 1);
  // Results before the era carry a positive year, and the units tell the side.
  EXPECT_EQ (h.year, 1);
  EXPECT_STREQ (h.units, "B.H");
  EXPECT_EQ (h.events (), std::vector<std::string>{ "Islamic New Year" });

  // 1 January of 1 B.C. (year 0, a leap year) is day -365, a Saturday.
  Result bc;
  ASSERT_EQ (h_date (&bc, 1, 1, -1), 0);
  EXPECT_STREQ (bc.units, "B.H");
  Result back;
  // The result's year is positive with B.H, but the input wants such years negative, so the sign
  // is put back for the way back.
  ASSERT_EQ (g_date (&back, bc.day, bc.month, -bc.year), 0);
  EXPECT_EQ (back.day, 1);
  EXPECT_EQ (back.month, 1);
  EXPECT_EQ (back.year, 1);
  EXPECT_STREQ (back.units, "B.C");
  // -365 is -53 * 7 + 6, so the weekday is 6. The plain C remainder would be -1, which no weekday
  // table can take.
  EXPECT_EQ (back.weekday, 6);
  EXPECT_EQ (bc.weekday, 6);
  EXPECT_EQ (bc.frm_numdays, 31);
  Result feb;
  ASSERT_EQ (h_date (&feb, 1, 2, -1), 0);
  EXPECT_EQ (feb.frm_numdays, 29);

  // Month lengths of years before the epoch add up to the year's length.
  for (int y = -40; y <= 0; y++)
    {
      int sum = 0;
      for (int m = 1; m <= 12; m++)
        sum += h_numdays (m, y);
      // h_absolute has a year 0, so the first days of y and y + 1 can be subtracted even across
      // the era, from year 0 to year 1.
      EXPECT_EQ (sum, h_absolute (1, 1, y + 1) - h_absolute (1, 1, y)) << y;
    }
}

TEST (ArithmeticCalendar, Helpers)
{
  // The leap years of the 30-year cycle.
  std::vector<int> leaps;
  for (int y = 1; y <= 30; y++)
    if (h_leapyear (y))
      leaps.push_back (y);
  // Eleven leap years make the cycle 30 * 354 + 11 = 10631 days.
  EXPECT_EQ (leaps, (std::vector<int>{ 2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29 }));
  EXPECT_EQ (h_numdays (1, 1), 30);
  EXPECT_EQ (h_numdays (2, 1), 29);
  // The twelfth month takes the leap day: 29 days in year 1, 30 in year 2.
  EXPECT_EQ (h_numdays (12, 1), 29);
  EXPECT_EQ (h_numdays (12, 2), 30);
  // 1900 divides by 100 but not by 400 and is a common year; 2000 divides by 400 and is a leap
  // year.
  EXPECT_EQ (g_numdays (2, 1900), 28);
  EXPECT_EQ (g_numdays (2, 2000), 29);
  EXPECT_EQ (g_numdays (2, 2024), 29);
  EXPECT_EQ (g_numdays (2, -4), 29);
  EXPECT_EQ (g_numdays (11, 2001), 30);
  EXPECT_EQ (g_numdays (13, 2001), 31);
}

// Collects what the library logs.
struct LogCatcher : LogCapture {
  // The mask takes in every log level but not GLib's fatal and recursion flags.
  LogCatcher () : LogCapture ("Lopim", static_cast<GLogLevelFlags> (G_LOG_LEVEL_MASK))
  {
  }
};

TEST (ArithmeticCalendar, RefusesMonthsWithoutNames)
{
  LogCatcher log;
  Result r;
  EXPECT_EQ (h_date (&r, 1, 13, 2000), 1);
  EXPECT_EQ (g_date (&r, 1, 0, 1420), 1);
  // G2H reports the other way round from h_date and g_date: 0 is refusal and 1 success.
  EXPECT_EQ (G2H (&r, 1, 13, 2020), 0);
  EXPECT_EQ (r.event, nullptr);
  // One line is logged for each of the three refusals. The count is asserted before the first line
  // is indexed.
  ASSERT_EQ (log.lines.size (), 3u);
  EXPECT_NE (log.lines[0].find ("month >= 1 && month <= 12"), std::string::npos);
}

TEST (ArithmeticCalendar, RefusesYearsAndDaysWhoseDayNumbersOverflow)
{
  LogCatcher log;
  Result r;
  EXPECT_EQ (h_date (&r, 1, 1, G_MININT), 1);
  EXPECT_EQ (h_date (&r, 1, 1, G_MAXINT), 1);
  EXPECT_EQ (h_date (&r, G_MAXINT, 1, 2000), 1);
  EXPECT_EQ (g_date (&r, 1, 1, G_MININT), 1);
  EXPECT_EQ (g_date (&r, G_MININT, 1, 1420), 1);
  ASSERT_EQ (log.lines.size (), 5u);
  EXPECT_NE (log.lines[0].find ("in_day_range (day, year)"), std::string::npos);
  // The edges of the range still convert.
  EXPECT_EQ (h_date (&r, 1, 1, -4999999), 0);
  // 4999999 years of about 365.2425 days come to some 1.83e9 days, within the 2147483647 of a
  // 32-bit int.
  EXPECT_EQ (g_date (&r, 1, 1, 4999999), 0);
}

TEST (UmmAlQura, WorkedDates)
{
  Result r;
  // The table and the arithmetic calendar can differ by a day: the arithmetic one puts this date
  // on 5 Jumada I, as the dispatch test below expects.
  ASSERT_EQ (G2H (&r, 1, 1, 2020), 1);
  EXPECT_EQ (r.day, 6);
  EXPECT_EQ (r.month, 5);
  EXPECT_EQ (r.year, 1441);
  EXPECT_EQ (r.weekday, 3);
  EXPECT_STREQ (r.units, "A.H");
  EXPECT_STREQ (r.to_mname, "Jumada I");
  EXPECT_STREQ (r.frm_mname, "January");
  EXPECT_TRUE (r.events ().empty ());

  Result eid;
  ASSERT_EQ (H2G (&eid, 1, 10, 1441), 1);
  EXPECT_EQ (eid.day, 24);
  EXPECT_EQ (eid.month, 5);
  EXPECT_EQ (eid.year, 2020);
  EXPECT_EQ (eid.weekday, 0);
  EXPECT_STREQ (eid.units, "A.D");
  EXPECT_STREQ (eid.frm_mname, "Shawwal");
  EXPECT_STREQ (eid.to_mname, "May");
  EXPECT_STREQ (eid.to_dname, "Sunday");

  Result first;
  // Hsub2G takes a month and a year and gives the Gregorian date of that month's first day.
  ASSERT_EQ (Hsub2G (&first, 1, 1420), 1);
  EXPECT_EQ (first.day, 17);
  EXPECT_EQ (first.month, 4);
  EXPECT_EQ (first.year, 1999);
  EXPECT_EQ (first.weekday, 6);
}

TEST (UmmAlQura, AgreesWithIcuOverTheWholeTable)
{
  IcuCalendar uq ("en@calendar=islamic-umalqura");
  IcuCalendar greg ("en@calendar=gregorian");
  double first = HCalendarToJDA (1420, 1, 1);
  // The length less one makes this the last day of the last month in the table, so the loop
  // includes it.
  double last = HCalendarToJDA (1450, 12, 1) + HMonthLength (1450, 12) - 1;
  for (double n = first; n <= last; n += 1)
    {
      // A Julian day turns whole at noon, so the midnight that begins day n is n - 0.5.
      double jd = n - 0.5; // midnight
      greg.set_jd (jd);
      int gy = greg.get (UCAL_YEAR), gm = greg.get (UCAL_MONTH) + 1, gd = greg.get (UCAL_DATE);
      uq.set_jd (jd);
      int hy = uq.get (UCAL_YEAR), hm = uq.get (UCAL_MONTH) + 1, hd = uq.get (UCAL_DATE);
      Result h;
      ASSERT_EQ (G2H (&h, gd, gm, gy), 1) << gy << "-" << gm << "-" << gd;
      ASSERT_EQ (h.year, hy) << gy << "-" << gm << "-" << gd;
      ASSERT_EQ (h.month, hm) << gy << "-" << gm << "-" << gd;
      ASSERT_EQ (h.day, hd) << gy << "-" << gm << "-" << gd;
      ASSERT_EQ (h.weekday, uq.get (UCAL_DAY_OF_WEEK) - 1);
      ASSERT_EQ (h.to_numdays, uq.month_length ());
      int y, m, d;
      JDToHACalendar (jd, &y, &m, &d);
      // Year, month and day are packed into one number to compare them at once: 6/5/1441 becomes
      // 14410506.
      ASSERT_EQ (y * 10000 + m * 100 + d, hy * 10000 + hm * 100 + hd);
      Result g;
      ASSERT_EQ (H2G (&g, hd, hm, hy), 1);
      ASSERT_EQ (g.year, gy) << hy << "/" << hm << "/" << hd;
      ASSERT_EQ (g.month, gm) << hy << "/" << hm << "/" << hd;
      ASSERT_EQ (g.day, gd) << hy << "/" << hm << "/" << hd;
      ASSERT_EQ (g.weekday, h.weekday);
    }
  for (int y = 1420; y <= 1450; y++)
    {
      int days = 0;
      for (int m = 1; m <= 12; m++)
        {
          UErrorCode status = U_ZERO_ERROR;
          // The calendar still holds fields from the last set_jd. Clearing them leaves the first
          // of the month as the sole date to resolve when the maximum is asked for.
          uq.cal->clear ();
          uq.cal->set (y, m - 1, 1);
          EXPECT_EQ (HMonthLength (y, m), uq.cal->getActualMaximum (UCAL_DATE, status)) << y << "/" << m;
          days += HMonthLength (y, m);
        }
      EXPECT_EQ (HYearLength (y), days);
    }
}

TEST (UmmAlQura, TableLimits)
{
  EXPECT_EQ (IsValid (1419, 1, 1), 0);
  EXPECT_EQ (IsValid (1420, 13, 1), 0);
  // Validity depends on the month's own length: the first month of 1420 has 29 days, so 29 passes
  // and 30 does not.
  EXPECT_EQ (IsValid (1420, 1, 30), 0);
  EXPECT_EQ (IsValid (1420, 1, 29), 1);
  EXPECT_EQ (IsValid (1450, 12, 0), 0);
  EXPECT_EQ (HMonthLength (1420, 1), 29);
  EXPECT_EQ (HMonthLength (1420, 2), 30);
  EXPECT_EQ (HMonthLength (1419, 1), 0);
  EXPECT_EQ (HMonthLength (1420, 13), 0);
  EXPECT_EQ (HYearLength (1451), 0);
  EXPECT_EQ (DayinYear (1460, 1, 1), 0);

  // Years after the table convert as the table's last year.
  Result late, last;
  // H2G holds a late year at 1450 and still reports success, unlike G2H below, which returns 0 for
  // a day outside the table.
  ASSERT_EQ (H2G (&late, 5, 3, 1460), 1);
  ASSERT_EQ (H2G (&last, 5, 3, 1450), 1);
  EXPECT_EQ (late.day, last.day);
  EXPECT_EQ (late.month, last.month);
  EXPECT_EQ (late.year, last.year);

  // Gregorian days outside the table have no date in it.
  Result before, after;
  // The table begins on 17 April 1999, so this is the last day before it.
  EXPECT_EQ (G2H (&before, 16, 4, 1999), 0);
  EXPECT_EQ (before.year, 0);
  EXPECT_EQ (before.event, nullptr);
  EXPECT_EQ (G2H (&after, 1, 1, 2035), 0);
  // Starting from -1 shows that the zeros are written by the call and were not there before.
  int y = -1, m = -1, d = -1;
  JDToHACalendar (peer::julian_day (1990, 1, 1), &y, &m, &d);
  EXPECT_EQ (y, 0);
  EXPECT_EQ (m, 0);
  EXPECT_EQ (d, 0);
}

TEST (UmmAlQura, DayInYearCountsFromTheFirstDay)
{
  EXPECT_EQ (DayinYear (1441, 1, 1), 1);
  // The count starts at 1, so the first day of month 2 is the length of month 1 plus one.
  EXPECT_EQ (DayinYear (1441, 2, 1), HMonthLength (1441, 1) + 1);
  EXPECT_EQ (DayinYear (1441, 12, HMonthLength (1441, 12)), HYearLength (1441));
}

TEST (UmmAlQura, DaysBeyondTheMonth)
{
  // A 30th of a 29-day month is the first of the next; a day above 30
  // is the first of the next month, a day below 1 the first of the
  // previous one; month 13 is Muharram of the next year.
  ASSERT_EQ (HMonthLength (1441, 7), 29);
  struct Case {
    int d, m, y;
    int ed, em, ey; // the same day as
  } cases[] = {
    { 30, 7, 1441, 1, 8, 1441 },
    { 31, 7, 1441, 1, 8, 1441 },
    { 0, 7, 1441, 1, 6, 1441 },
    { 5, 13, 1441, 5, 1, 1442 },
    { 5, 0, 1442, 5, 12, 1441 },
  };
  for (const Case &c : cases)
    {
      Result a, b;
      ASSERT_EQ (H2G (&a, c.d, c.m, c.y), 1);
      ASSERT_EQ (H2G (&b, c.ed, c.em, c.ey), 1);
      EXPECT_EQ (a.day * 10000 + a.month * 100 + a.year % 100, b.day * 10000 + b.month * 100 + b.year % 100)
          << c.d << "/" << c.m << "/" << c.y;
      EXPECT_EQ (a.weekday, b.weekday);
    }
  // Hsub2G brings months outside 1 to 12 to the nearer end of the year.
  Result m0, m12, m13, m1;
  Hsub2G (&m0, 0, 1441);
  Hsub2G (&m12, 12, 1441);
  Hsub2G (&m13, 13, 1441);
  Hsub2G (&m1, 1, 1441);
  // Month 0 must give the date of month 12, and month 13 that of month 1, of the same Hijri year;
  // H2G above carries into the neighbouring year instead. Day and month are enough to tell, since
  // a Hijri year is about 11 days shorter than a solar one and the same month of another year
  // would start on a different date.
  EXPECT_EQ (m0.day * 100 + m0.month, m12.day * 100 + m12.month);
  EXPECT_EQ (m13.day * 100 + m13.month, m1.day * 100 + m1.month);
}

TEST (UmmAlQura, JulianDayHelpers)
{
  // The day may carry a fraction: 1.5 is noon on the 1st, where the Julian day is a whole number.
  EXPECT_DOUBLE_EQ (GCalendarToJD (2000, 1, 1.5), 2451545.0);
  EXPECT_DOUBLE_EQ (GCalendarToJD (1957, 10, 4.81), 2436116.31);
  Result r;
  // The return value is the time of day in hours, 0.81 * 24 = 19.44. A double near 2.4 million
  // days resolves about 1e-8 hours, so the comparison needs a tolerance.
  EXPECT_NEAR (JDToGCalendar (2436116.31, &r), 24 * 0.81, 1e-6);
  EXPECT_EQ (r.day, 4);
  EXPECT_EQ (r.month, 10);
  EXPECT_EQ (r.year, 1957);
  JDToGCalendar (2451545.0, &r);
  EXPECT_EQ (r.day * 10000 + r.month * 100, 10100);
  EXPECT_EQ (DayWeek (2451545), 6);
  // ip cuts towards zero, while divf rounds down (-3.5 to -4) and mod follows it with a result
  // that is not negative here: -1 = -1 * 3 + 2.
  EXPECT_EQ (ip (-2.7), -2);
  EXPECT_EQ (ip (2.7), 2);
  EXPECT_EQ (mod (10, 3), 1);
  EXPECT_EQ (mod (-1, 3), 2);
  EXPECT_FLOAT_EQ (divf (-7, 2), -4);
  EXPECT_EQ (GLeapYear (1900), 0);
  EXPECT_EQ (GLeapYear (2000), 1);
  EXPECT_EQ (GLeapYear (2024), 1);
  EXPECT_EQ (HCalendarToJD (1, 1, 1), 1948439);
}

TEST (UmmAlQura, GregorianDatesAreNormalised)
{
  struct Case {
    int d, m, y;
    int ed, em, ey;
  } cases[] = {
    { 32, 1, 2021, 1, 2, 2021 },
    { 30, 2, 2021, 2, 3, 2021 },
    { 30, 2, 2024, 1, 3, 2024 },
    { 0, 3, 2024, 29, 2, 2024 },
    { 0, 1, 2024, 31, 12, 2023 },
    { 5, 13, 2023, 5, 1, 2024 },
    { 5, 0, 2024, 5, 12, 2023 },
    { 32, 12, 2023, 1, 1, 2024 },
    { 60, 1, 2023, 1, 3, 2023 },
  };
  for (const Case &c : cases)
    {
      Result r;
      r.day = c.d;
      r.month = c.m;
      r.year = c.y;
      // The adjustment works in place on the fields set above. It may cross more than one month:
      // 60 January 2023 less 31 is 29, one more than February's 28, so the date is 1 March.
      GDateAjust (&r);
      EXPECT_EQ (r.day, c.ed) << c.d << "/" << c.m << "/" << c.y;
      EXPECT_EQ (r.month, c.em) << c.d << "/" << c.m << "/" << c.y;
      EXPECT_EQ (r.year, c.ey) << c.d << "/" << c.m << "/" << c.y;
    }
}

// Takes ownership of the date and frees it, so a call can be wrapped directly. A null date becomes
// the text NULL and shows up as a plain mismatch.
std::string
dmy (GDate *d)
{
  if (!d)
    return "NULL";
  std::string s = std::to_string (g_date_get_day (d)) + "/" + std::to_string (g_date_get_month (d)) + "/"
                  + std::to_string (g_date_get_year (d));
  g_date_free (d);
  return s;
}

TEST (GDateEntryPoints, ConvertAndDispatch)
{
  EXPECT_EQ (dmy (lopim_h_date (1, 1, 2000)), "24/9/1420");
  EXPECT_EQ (dmy (lopim_g_date (1, 1, 1)), "19/7/622");
  EXPECT_EQ (dmy (lopim_G2H (1, 1, 2020)), "6/5/1441");
  EXPECT_EQ (dmy (lopim_H2G (1, 10, 1441)), "24/5/2020");

  GDate *date = g_date_new_dmy (1, G_DATE_JANUARY, 2020);
  // Equal flags convert Hijri to Gregorian and differing ones Gregorian to Hijri. The third
  // argument picks the calendar: 1 for Umm al-Qura, 0 for the arithmetic one.
  struct Case {
    int second, third;
    std::string expected;
  } cases[] = {
    { 1, 1, dmy (lopim_H2G (1, 1, 2020)) },    // year held at 1450
    { 1, 0, "5/5/1441" },                      // arithmetic G -> H
    { 0, 1, "6/5/1441" },                      // Umm al-Qura G -> H
    { 0, 0, dmy (lopim_g_date (1, 1, 2020)) }, // arithmetic H -> G
  };
  for (const Case &c : cases)
    EXPECT_EQ (dmy (lopim_HijriGreg (date, c.second, c.third)), c.expected) << c.second << c.third;
  // The dispatcher leaves its input with the caller, so one date serves all four cases and is
  // freed after them.
  g_date_free (date);
  EXPECT_EQ (cases[0].expected, dmy (lopim_H2G (1, 1, 1450)));
}

TEST (GDateEntryPoints, NoDateForResultsAGDateCannotHold)
{
  // Before the era (B.H and B.C results), outside the table, and a Hijri
  // day the Gregorian month of that number lacks (30 Safar).
  EXPECT_EQ (lopim_h_date (1, 1, 600), nullptr);
  // 700 Hijri years are about 679 solar ones, more than the 621 between the two eras, so the
  // result falls in B.C.
  EXPECT_EQ (lopim_g_date (1, 1, -700), nullptr);
  EXPECT_EQ (lopim_G2H (1, 1, 1990), nullptr);
  // Were Safar of 1420 shorter, H2G would move the 30th to the next month and the check below
  // would test another day.
  ASSERT_EQ (HMonthLength (1420, 2), 30);
  Result g;
  ASSERT_EQ (H2G (&g, 30, 2, 1420), 1);
  // A GDate reads month 2 as February, which never has a 30th, so the valid Hijri date 30/2/1420
  // cannot be stored in one.
  EXPECT_EQ (lopim_G2H (g.day, g.month, g.year), nullptr);
}

} // namespace
