// Prayer-time computation: the day's times against an independent sun,
// methods, rounding, intervals, offsets, the extreme-latitude methods,
// Imsaak, the next day's Fajr, the Qibla and the small helpers.
#include <xeumber/lopim-prayer.h>

#include "solar_peer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const double kaaba_lon = 39.823333, kaaba_lat = 21.423333;

GeoPosition
place (double lon, double lat, double gmt)
{
  GeoPosition p = {};
  p.degreeLong = lon;
  p.degreeLat = lat;
  p.gmtDiff = gmt;
  p.pressure = 1010;
  p.temperature = 10;
  return p;
}

PrayerSettings
method (int n, int round = NOROUND, int extreme = NONE_EX)
{
  PrayerSettings s = {};
  getMethod (n, &s);
  s.round = round;
  s.extreme = extreme;
  return s;
}

double
hours (const PrayerTime &t)
{
  return t.hour + t.minute / 60.0 + t.second / 3600.0;
}

bool
missing (const PrayerTime &t)
{
  return t.hour == 99 && t.minute == 99 && t.second == 0;
}

// Seconds from @a to @b across midnight.
int
seconds_between (const PrayerTime &a, const PrayerTime &b)
{
  int d = (b.hour * 3600 + b.minute * 60 + b.second) - (a.hour * 3600 + a.minute * 60 + a.second);
  return d < -12 * 3600 ? d + 86400 : d;
}

struct Day {
  PrayerTime t[6];
};

Day
times (const GeoPosition &p, const PrayerSettings &s, CivilDate d)
{
  Day day;
  getPrayerTimes (&p, &s, &d, day.t);
  return day;
}

CivilDate
next_date (CivilDate d)
{
  GDate *g = g_date_new_dmy (d.day, (GDateMonth) d.month, d.year);
  g_date_add_days (g, 1);
  CivilDate n = { g_date_get_day (g), g_date_get_month (g), g_date_get_year (g) };
  g_date_free (g);
  return n;
}

CivilDate
add_days (CivilDate d, int n)
{
  GDate *g = g_date_new_dmy (d.day, (GDateMonth) d.month, d.year);
  if (n >= 0)
    g_date_add_days (g, n);
  else
    g_date_subtract_days (g, -n);
  CivilDate r = { g_date_get_day (g), g_date_get_month (g), g_date_get_year (g) };
  g_date_free (g);
  return r;
}

struct City {
  const char *name;
  double lat, lon, gmt;
  CivilDate date;
  int method;
};

const City cities[] = {
  { "Mecca", kaaba_lat, kaaba_lon, 3, { 15, 6, 2016 }, UMM_ALQURRA },
  { "Mecca Hanafi", kaaba_lat, kaaba_lon, 3, { 15, 6, 2016 }, KARACHI_HANAF },
  { "Cairo", 30.0444, 31.2357, 2, { 1, 1, 2019 }, EGYPT_SURVEY },
  { "Karachi", 24.8607, 67.0011, 5, { 21, 3, 2022 }, KARACHI_SHAF },
  { "Toronto", 43.6532, -79.3832, -5, { 30, 10, 2010 }, NORTH_AMERICA },
  { "London", 51.5074, -0.1278, 0, { 21, 12, 2020 }, MUSLIM_LEAGUE },
  { "Jakarta", -6.2088, 106.8456, 7, { 10, 9, 2021 }, EGYPT_NEW },
  { "Cape Town", -33.9249, 18.4241, 2, { 1, 2, 2015 }, MUSLIM_LEAGUE },
  { "Sydney Hanafi", -33.8688, 151.2093, 10, { 15, 7, 2023 }, KARACHI_HANAF },
  { "Buenos Aires", -34.6037, -58.3816, -3, { 20, 12, 2017 }, NORTH_AMERICA },
};

TEST (PrayerTimes, AgreeWithIndependentSun)
{
  // The peer takes the sun at each event's own instant and reckons the
  // day in universal time; the library takes the day's declination at
  // local midnight and runs early by Delta-T, so a few minutes part them
  // at most.  Asr is where the object's shadow is its length (twice for
  // Hanafi) plus its shadow at noon.
  const double tolerance = 3.0 / 60;
  for (const City &c : cities)
    {
      PrayerSettings s = method (c.method);
      Day day = times (place (c.lon, c.lat, c.gmt), s, c.date);
      const CivilDate &d = c.date;
      auto ev = [&] (double altitude, int side) {
        return peer::event (d.year, d.month, d.day, c.lat, c.lon, c.gmt, altitude, side);
      };
      double noon_decl = peer::noon_declination (d.year, d.month, d.day, c.lon, c.gmt);
      double zenith = std::fabs (c.lat - noon_decl) * M_PI / 180;
      double asr_alt = std::atan (1 / (s.mathhab + std::tan (zenith))) * 180 / M_PI;
      double maghrib = ev (-0.8333, 1);
      double expected[6] = {
        ev (-s.fajrAng, -1),
        ev (-0.8333, -1),
        ev (0, 0),
        ev (asr_alt, 1),
        maghrib,
        s.ishaaInv ? maghrib + s.ishaaInv / 60.0 : ev (-s.ishaaAng, 1),
      };
      for (int i = 0; i < 6; i++)
        {
          EXPECT_FALSE (missing (day.t[i])) << c.name << " " << i;
          EXPECT_NEAR (hours (day.t[i]), expected[i], tolerance) << c.name << " prayer " << i;
          EXPECT_EQ (day.t[i].isExtreme, 0);
        }
    }
}

TEST (PrayerTimes, PredefinedMethods)
{
  struct Case {
    int n;
    double fajr, ishaa;
    int ishaa_inv, mathhab;
  } cases[] = {
    { NONE, 0, 0, 0, 1 },
    { EGYPT_SURVEY, 20, 18, 0, 1 },
    { KARACHI_SHAF, 18, 18, 0, 1 },
    { KARACHI_HANAF, 18, 18, 0, 2 },
    { NORTH_AMERICA, 15, 15, 0, 1 },
    { MUSLIM_LEAGUE, 18, 17, 0, 1 },
    { UMM_ALQURRA, 19, 0, 90, 1 },
    { FIXED_ISHAA, 19.5, 0, 90, 1 },
    { EGYPT_NEW, 19.5, 17.5, 0, 1 },
  };
  for (const Case &c : cases)
    {
      PrayerSettings s;
      memset (&s, 0x5a, sizeof s);
      getMethod (c.n, &s);
      EXPECT_EQ (s.fajrAng, c.fajr) << c.n;
      EXPECT_EQ (s.ishaaAng, c.ishaa) << c.n;
      EXPECT_EQ (s.ishaaInv, c.ishaa_inv) << c.n;
      EXPECT_EQ (s.mathhab, c.mathhab) << c.n;
      EXPECT_EQ (s.fajrInv, 0);
      EXPECT_EQ (s.imsaakInv, 0);
      EXPECT_EQ (s.nearestLat, 48.5);
      EXPECT_EQ (s.round, SPECIAL);
      EXPECT_EQ (s.imsaakAng, 1.5);
      EXPECT_EQ (s.extreme, GOOD_INVALID);
      EXPECT_EQ (s.offset, 0);
      for (double o : s.offList)
        EXPECT_EQ (o, 0);
    }
  // An unknown number keeps the angles.
  PrayerSettings s = method (EGYPT_SURVEY);
  s.mathhab = 2;
  getMethod (42, &s);
  EXPECT_EQ (s.fajrAng, 20);
  EXPECT_EQ (s.ishaaAng, 18);
  EXPECT_EQ (s.mathhab, 1);
}

TEST (PrayerTimes, UmmAlQurraIshaaIsNinetyMinutesAfterMaghrib)
{
  PrayerSettings s = method (UMM_ALQURRA, SPECIAL, GOOD_INVALID);
  for (CivilDate d : { CivilDate{ 1, 1, 2021 }, CivilDate{ 15, 8, 2021 } })
    {
      Day day = times (place (kaaba_lon, kaaba_lat, 3), s, d);
      EXPECT_EQ (seconds_between (day.t[4], day.t[5]), 90 * 60);
    }
}

// Shifts the times of @base by offsets that leave @seconds seconds on
// each, then applies @round.
Day
with_seconds (int seconds, int round)
{
  GeoPosition p = place (31.2357, 30.0444, 2);
  CivilDate d = { 12, 5, 2021 };
  PrayerSettings s = method (EGYPT_SURVEY);
  Day raw = times (p, s, d);
  s.offset = 1;
  for (int i = 0; i < 6; i++)
    {
      double frac = hours (raw.t[i]) * 60 - std::floor (hours (raw.t[i]) * 60);
      // A quarter of a second beyond the wanted second keeps truncation
      // away.
      s.offList[i] = (seconds + 0.25) / 60.0 - frac;
    }
  s.round = round;
  return times (p, s, d);
}

TEST (PrayerTimes, RoundingMethods)
{
  Day base = with_seconds (45, NOROUND);
  // The raw seconds are known to the second only.
  for (const PrayerTime &t : base.t)
    {
      EXPECT_GE (t.second, 45);
      EXPECT_LE (t.second, 46);
    }
  auto minute_after = [&] (int i, int minutes) {
    int m = base.t[i].hour * 60 + base.t[i].minute + minutes;
    return m % (24 * 60);
  };
  auto minute_of = [] (const PrayerTime &t) { return t.hour * 60 + t.minute; };

  Day normal = with_seconds (45, NORMAL);
  Day special = with_seconds (45, SPECIAL);
  Day aggressive10 = with_seconds (10, AGGRESSIVE);
  Day special10 = with_seconds (10, SPECIAL);
  Day base10 = with_seconds (10, NOROUND);
  for (int i = 0; i < 6; i++)
    {
      EXPECT_EQ (normal.t[i].second, 0);
      EXPECT_EQ (minute_of (normal.t[i]), minute_after (i, 1)) << i;
      EXPECT_EQ (special.t[i].second, 0);
      // Shurooq keeps its minute; the prayers round up.
      EXPECT_EQ (minute_of (special.t[i]), minute_after (i, i == 1 ? 0 : 1)) << i;
      EXPECT_EQ (special10.t[i].second, 0);
      EXPECT_EQ (minute_of (special10.t[i]), minute_of (base10.t[i])) << i;
      EXPECT_EQ (minute_of (aggressive10.t[i]), minute_of (base10.t[i]) + (i == 1 ? 0 : 1)) << i;
    }
}

TEST (PrayerTimes, OffsetsAndDaylightSavingTime)
{
  GeoPosition p = place (-0.1278, 51.5074, 0);
  CivilDate d = { 1, 3, 2019 };
  PrayerSettings s = method (MUSLIM_LEAGUE);
  Day base = times (p, s, d);

  PrayerSettings shifted = s;
  shifted.offList[0] = 1;
  shifted.offList[1] = 2;
  shifted.offList[2] = 3;
  shifted.offList[3] = -4;
  shifted.offList[4] = 5;
  shifted.offList[5] = 6;
  Day off = times (p, shifted, d); // the offset switch is off
  shifted.offset = 1;
  Day on = times (p, shifted, d);
  for (int i = 0; i < 6; i++)
    {
      EXPECT_EQ (seconds_between (base.t[i], off.t[i]), 0) << i;
      EXPECT_NEAR (seconds_between (base.t[i], on.t[i]), shifted.offList[i] * 60, 1) << i;
    }

  p.dst = 1;
  Day summer = times (p, s, d);
  for (int i = 0; i < 6; i++)
    {
      EXPECT_EQ (summer.t[i].hour, (base.t[i].hour + 1) % 24) << i;
      EXPECT_EQ (summer.t[i].minute, base.t[i].minute);
      EXPECT_EQ (summer.t[i].second, base.t[i].second);
    }
}

TEST (PrayerTimes, FixedIntervalsReplaceTheAngles)
{
  GeoPosition p = place (31.2357, 30.0444, 2);
  CivilDate d = { 3, 3, 2023 };
  PrayerSettings s = method (EGYPT_SURVEY, SPECIAL);
  s.fajrInv = 75;
  s.ishaaInv = 80;
  Day day = times (p, s, d);
  // Shurooq drops its seconds while Fajr rounds them; the minutes differ
  // by the interval or one less.
  int fajr = seconds_between (day.t[0], day.t[1]);
  EXPECT_TRUE (fajr == 75 * 60 || fajr == 74 * 60) << fajr;
  EXPECT_EQ (seconds_between (day.t[4], day.t[5]), 80 * 60);
}

// 65 N in June: the sun does not sink 18 degrees below the horizon.
const GeoPosition north65 = place (25.0, 65.0, 2);
const CivilDate midsummer = { 21, 6, 2023 };

TEST (ExtremeLatitudes, TimesThatDoNotOccur)
{
  Day day = times (north65, method (KARACHI_SHAF, NOROUND), midsummer);
  EXPECT_TRUE (missing (day.t[0]));
  EXPECT_TRUE (missing (day.t[5]));
  for (int i = 1; i < 5; i++)
    EXPECT_FALSE (missing (day.t[i])) << i;
  EXPECT_EQ (day.t[0].isExtreme, 0);
}

// The nearest day (backward first) on which Fajr and Ishaa both occur.
Day
nearest_good_day (const GeoPosition &p, const PrayerSettings &s, CivilDate d)
{
  for (int i = 0; i < 366; i++)
    for (int dir : { -1, 1 })
      {
        Day day = times (p, s, add_days (d, dir * i));
        if (!missing (day.t[0]) && !missing (day.t[5]))
          return day;
      }
  ADD_FAILURE () << "no good day";
  return Day ();
}

TEST (ExtremeLatitudes, NearestGoodDay)
{
  PrayerSettings none = method (KARACHI_SHAF, NOROUND);
  Day plain = times (north65, none, midsummer);
  Day good = nearest_good_day (north65, none, midsummer);

  PrayerSettings s = none;
  s.extreme = GOOD_INVALID;
  Day day = times (north65, s, midsummer);
  EXPECT_EQ (seconds_between (good.t[0], day.t[0]), 0);
  EXPECT_EQ (seconds_between (good.t[5], day.t[5]), 0);
  EXPECT_EQ (day.t[0].isExtreme, 1);
  EXPECT_EQ (day.t[5].isExtreme, 1);
  for (int i = 1; i < 5; i++)
    {
      EXPECT_EQ (day.t[i].isExtreme, 0);
      EXPECT_EQ (seconds_between (plain.t[i], day.t[i]), 0);
    }

  s.extreme = GOOD_INVALID_SAME;
  day = times (north65, s, midsummer);
  EXPECT_EQ (seconds_between (good.t[0], day.t[0]), 0);
  EXPECT_EQ (seconds_between (good.t[5], day.t[5]), 0);
  EXPECT_EQ (day.t[0].isExtreme + day.t[5].isExtreme, 2);

  s.extreme = GOOD_ALL;
  day = times (north65, s, midsummer);
  for (int i = 0; i < 6; i++)
    {
      EXPECT_EQ (seconds_between (good.t[i], day.t[i]), 0) << i;
      EXPECT_EQ (day.t[i].isExtreme, 1);
    }

  // On a day where everything occurs the "invalid" methods do nothing
  // and the "all" method keeps the day's own times, marked.
  CivilDate winter = { 1, 2, 2023 };
  Day normal = times (north65, none, winter);
  for (int m : { GOOD_INVALID, GOOD_INVALID_SAME, GOOD_ALL })
    {
      s.extreme = m;
      day = times (north65, s, winter);
      for (int i = 0; i < 6; i++)
        {
          EXPECT_EQ (seconds_between (normal.t[i], day.t[i]), 0) << m;
          EXPECT_EQ (day.t[i].isExtreme, m == GOOD_ALL ? 1 : 0) << m;
        }
    }
}

TEST (ExtremeLatitudes, NearestLatitude)
{
  PrayerSettings none = method (KARACHI_SHAF, NOROUND);
  Day real = times (north65, none, midsummer);
  GeoPosition at48 = north65;
  at48.degreeLat = 48.5;
  // The ephemeris stays that of the real place; only the parallax
  // differs, by far less than a second.
  Day there = times (at48, none, midsummer);

  PrayerSettings s = none;
  s.extreme = LAT_ALWAYS;
  Day day = times (north65, s, midsummer);
  EXPECT_NEAR (seconds_between (there.t[0], day.t[0]), 0, 1);
  EXPECT_NEAR (seconds_between (there.t[5], day.t[5]), 0, 1);
  EXPECT_EQ (day.t[0].isExtreme + day.t[5].isExtreme, 2);
  EXPECT_EQ (seconds_between (real.t[1], day.t[1]), 0);

  s.extreme = LAT_INVALID;
  day = times (north65, s, midsummer);
  EXPECT_NEAR (seconds_between (there.t[0], day.t[0]), 0, 1);
  EXPECT_EQ (day.t[0].isExtreme, 1);

  s.extreme = LAT_ALL;
  day = times (north65, s, midsummer);
  for (int i = 0; i < 6; i++)
    {
      EXPECT_NEAR (seconds_between (i == 2 ? real.t[i] : there.t[i], day.t[i]), 0, 1) << i;
      EXPECT_EQ (day.t[i].isExtreme, 1);
    }
}

TEST (ExtremeLatitudes, NearestLatitudeOnThePlacesSide)
{
  // 65 S at its midsummer: Fajr and Ishaa come from 48.5 S, whichever sign
  // the nearest latitude is given with; 48.5 N would give its winter
  // twilight, Fajr then falling after sunrise.
  const GeoPosition south65 = place (25.0, -65.0, 2);
  const CivilDate december = { 21, 12, 2023 };
  PrayerSettings none = method (KARACHI_SHAF, NOROUND);
  Day real = times (south65, none, december);
  ASSERT_TRUE (missing (real.t[0]));
  GeoPosition at48 = south65;
  at48.degreeLat = -48.5;
  Day there = times (at48, none, december);
  ASSERT_FALSE (missing (there.t[0]));
  for (double nearest : { 48.5, -48.5 })
    for (int extreme : { LAT_ALWAYS, LAT_INVALID })
      {
        SCOPED_TRACE (testing::Message () << nearest << ", " << extreme);
        PrayerSettings s = none;
        s.extreme = extreme;
        s.nearestLat = nearest;
        Day day = times (south65, s, december);
        EXPECT_NEAR (seconds_between (there.t[0], day.t[0]), 0, 1);
        EXPECT_NEAR (seconds_between (there.t[5], day.t[5]), 0, 1);
        EXPECT_EQ (day.t[0].isExtreme, 1);
        // Fajr before Shurooq, Ishaa after Maghrib.
        EXPECT_GT (seconds_between (day.t[0], day.t[1]), 0);
        EXPECT_GT (seconds_between (day.t[4], day.t[5]), 0);
      }
}

// The difference of two clock times in hours, -12 to 12.
double
clock_difference (double a, double b)
{
  return std::fmod (a - b + 36, 24) - 12;
}

TEST (ExtremeLatitudes, PortionsOfTheNight)
{
  PrayerSettings none = method (KARACHI_SHAF, NOROUND);
  Day plain = times (north65, none, midsummer);
  double rise = hours (plain.t[1]), set = hours (plain.t[4]);
  double night = 24 - (set - rise);
  double midnight = std::fmod ((set + rise + 24) / 2, 24);
  struct Case {
    int extreme;
    int fajr_inv, ishaa_inv;
    double fajr, ishaa;
  } cases[] = {
    { SEVEN_NIGHT_ALWAYS, 0, 0, rise - night / 7, set + night / 7 },
    { SEVEN_NIGHT_INVALID, 0, 0, rise - night / 7, set + night / 7 },
    { SEVEN_DAY_ALWAYS, 0, 0, rise - (set - rise) / 7, set + (set - rise) / 7 },
    { SEVEN_DAY_INVALID, 0, 0, rise - (set - rise) / 7, set + (set - rise) / 7 },
    // The middle of the night less and plus the intervals (which do not
    // apply again afterwards).
    { HALF_ALWAYS, 30, 20, midnight - 0.5, midnight + 20 / 60.0 },
    { HALF_INVALID, 0, 0, midnight, midnight },
    { MIN_ALWAYS, 0, 0, rise, set },
    // The intervals then apply to Shurooq and Maghrib.
    { MIN_ALWAYS, 40, 50, rise - 40 / 60.0, set + 50 / 60.0 },
    // Whole hours of the intervals: 90 minutes count as one hour.
    { MIN_INVALID, 90, 90, rise - 1, set + 1 },
  };
  for (const Case &c : cases)
    {
      PrayerSettings s = none;
      s.extreme = c.extreme;
      s.fajrInv = c.fajr_inv;
      s.ishaaInv = c.ishaa_inv;
      Day day = times (north65, s, midsummer);
      EXPECT_NEAR (clock_difference (hours (day.t[0]), c.fajr), 0, 2.0 / 3600) << c.extreme;
      EXPECT_NEAR (clock_difference (hours (day.t[5]), c.ishaa), 0, 2.0 / 3600) << c.extreme;
      EXPECT_EQ (day.t[0].isExtreme, 1) << c.extreme;
      EXPECT_EQ (day.t[5].isExtreme, 1) << c.extreme;
      EXPECT_EQ (day.t[3].isExtreme, 0) << c.extreme;
    }
}

TEST (ExtremeLatitudes, StandInsLeaveTheIntervalsOfOrdinaryDays)
{
  // On a day whose times all occur, the methods that stand in only for a
  // missing time change nothing, also where the calculation method places
  // Ishaa or Fajr by a fixed interval (the angle 0 would otherwise put
  // Ishaa at the sun's setting).  Where Ishaa does not occur, it is placed
  // by the stand-in's own rule and the interval does not move it again.
  struct Case {
    const char *name;
    GeoPosition p;
    CivilDate d;
    int method, fajr_inv;
  } cases[] = {
    { "Mecca, Umm al-Qura", place (kaaba_lon, kaaba_lat, 3), { 15, 3, 2025 }, UMM_ALQURRA, 0 },
    { "Cairo, fixed Ishaa", place (31.2357, 30.0444, 2), { 3, 3, 2023 }, FIXED_ISHAA, 0 },
    { "Cairo, fixed Fajr", place (31.2357, 30.0444, 2), { 3, 3, 2023 }, EGYPT_SURVEY, 75 },
  };
  for (const Case &c : cases)
    for (int extreme : { HALF_INVALID, MIN_INVALID })
      {
        SCOPED_TRACE (testing::Message () << c.name << ", " << extreme);
        PrayerSettings plain = method (c.method, NOROUND);
        plain.fajrInv = c.fajr_inv;
        PrayerSettings standing_in = plain;
        standing_in.extreme = extreme;
        Day want = times (c.p, plain, c.d);
        Day got = times (c.p, standing_in, c.d);
        for (int i = 0; i < 6; i++)
          {
            ASSERT_FALSE (missing (want.t[i])) << i;
            EXPECT_EQ (seconds_between (want.t[i], got.t[i]), 0) << i;
            EXPECT_EQ (got.t[i].isExtreme, 0) << i;
          }
        if (plain.ishaaInv != 0)
          {
            EXPECT_EQ (seconds_between (got.t[4], got.t[5]), 90 * 60);
          }
        if (plain.fajrInv != 0)
          {
            EXPECT_EQ (seconds_between (got.t[0], got.t[1]), 75 * 60);
          }
      }

  // 65 N at midsummer: Fajr never occurs; Ishaa, with its fixed interval,
  // still follows Maghrib by 90 minutes.
  PrayerSettings s = method (UMM_ALQURRA, NOROUND, MIN_INVALID);
  s.fajrInv = 0;
  Day day = times (north65, s, midsummer);
  EXPECT_EQ (day.t[0].isExtreme, 1);
  EXPECT_EQ (seconds_between (day.t[1], day.t[0]), 0);
  EXPECT_EQ (day.t[5].isExtreme, 0);
  EXPECT_EQ (seconds_between (day.t[4], day.t[5]), 90 * 60);
}

TEST (ExtremeLatitudes, HalfOfTheNightIsItsMiddle)
{
  // Where noon is far from 12:00 the middle of the night is far from
  // midnight: 20 E at zone +3 has noon near 13:40, so the night's middle
  // is near 01:40.
  GeoPosition p = place (20.0, 30.0, 3);
  CivilDate d = { 1, 11, 2022 };
  PrayerSettings s = method (KARACHI_SHAF, NOROUND, HALF_ALWAYS);
  Day day = times (p, s, d);
  double noon = hours (day.t[2]);
  EXPECT_NEAR (hours (day.t[0]), noon - 12, 5.0 / 60);
  EXPECT_NEAR (hours (day.t[5]), noon - 12, 5.0 / 60);
}

TEST (ExtremeLatitudes, NothingToPlaceWithoutRisingOrSetting)
{
  // 80 N in June: the sun neither sets nor sinks to any twilight angle;
  // 90 N has no hour angles on any day.  Nothing can be placed, and
  // nothing is made up from the marker; only the nearest-latitude methods
  // have times to give, and at 80 N the nearest good day (in autumn).
  for (double lat : { 80.0, 90.0 })
    for (int m = NONE_EX; m <= GOOD_INVALID_SAME; m++)
      {
        if (m == LAT_ALL || m == LAT_ALWAYS || m == LAT_INVALID)
          continue;
        if (lat == 80 && (m == GOOD_ALL || m == GOOD_INVALID || m == GOOD_INVALID_SAME))
          continue;
        GeoPosition p = place (25.0, lat, 2);
        Day day = times (p, method (KARACHI_SHAF, NOROUND, m), midsummer);
        for (int i : { 0, 1, 4, 5 })
          {
            EXPECT_TRUE (missing (day.t[i])) << lat << " " << m << " " << i;
            EXPECT_EQ (day.t[i].isExtreme, 0) << lat << " " << m;
          }
        EXPECT_FALSE (missing (day.t[2]));
      }
  GeoPosition p = place (25.0, 80.0, 2);
  Day day = times (p, method (KARACHI_SHAF, NOROUND, LAT_INVALID), midsummer);
  EXPECT_FALSE (missing (day.t[0]));
  EXPECT_EQ (day.t[0].isExtreme, 1);
}

TEST (Imsaak, VariantsOfTheFastingStart)
{
  GeoPosition p = place (31.2357, 30.0444, 2);
  CivilDate d = { 10, 4, 2023 };
  PrayerSettings s = method (EGYPT_SURVEY, NOROUND);
  Day day = times (p, s, d);

  // By angle: Fajr at the Fajr angle plus the Imsaak angle.
  PrayerTime imsaak;
  getImsaak (&p, &s, &d, &imsaak);
  PrayerSettings deeper = s;
  deeper.fajrAng += s.imsaakAng;
  EXPECT_EQ (seconds_between (times (p, deeper, d).t[0], imsaak), 0);

  // By interval before Fajr.
  PrayerSettings by_inv = s;
  by_inv.imsaakInv = 10;
  getImsaak (&p, &by_inv, &d, &imsaak);
  EXPECT_NEAR (seconds_between (imsaak, day.t[0]), 600, 1);

  // With Fajr fixed before Shurooq, Imsaak lies 10 (or the Imsaak
  // interval) minutes before it.
  PrayerSettings fixed = s;
  fixed.fajrInv = 90;
  getImsaak (&p, &fixed, &d, &imsaak);
  EXPECT_NEAR (seconds_between (imsaak, day.t[1]), 100 * 60, 1);
  fixed.imsaakInv = 15;
  getImsaak (&p, &fixed, &d, &imsaak);
  EXPECT_NEAR (seconds_between (imsaak, day.t[1]), 105 * 60, 1);

  // Imsaak drops its seconds under the special rounding.
  PrayerSettings special = s;
  special.round = SPECIAL;
  getImsaak (&p, &special, &d, &imsaak);
  EXPECT_EQ (imsaak.second, 0);

  // Next day's Imsaak is the Imsaak of the next date.
  PrayerTime next, expected;
  getNextDayImsaak (&p, &s, &d, &next);
  CivilDate tomorrow = next_date (d);
  getImsaak (&p, &s, &tomorrow, &expected);
  EXPECT_EQ (seconds_between (expected, next), 0);
}

TEST (Imsaak, ExtremeFajrFallsBackToTheInterval)
{
  PrayerSettings s = method (KARACHI_SHAF, NOROUND, GOOD_INVALID);
  Day day = times (north65, s, midsummer);
  PrayerTime imsaak;
  getImsaak (&north65, &s, &midsummer, &imsaak);
  // Ten minutes before the (extreme) Fajr, not a Fajr at a deeper angle.
  EXPECT_EQ (imsaak.isExtreme, 1);
  EXPECT_NEAR (seconds_between (imsaak, day.t[0]), 600, 1);
}

TEST (NextDayFajr, IsTheFajrOfTheFollowingDate)
{
  GeoPosition p = place (-79.3832, 43.6532, -5);
  PrayerSettings s = method (NORTH_AMERICA);
  for (CivilDate d : { CivilDate{ 14, 2, 2024 }, CivilDate{ 28, 2, 2023 }, CivilDate{ 31, 12, 2023 },
           CivilDate{ 31, 12, 2024 } })
    {
      PrayerTime next;
      getNextDayFajr (&p, &s, &d, &next);
      Day tomorrow = times (p, s, next_date (d));
      // Across a new year the Delta-T of the year before stays: 1.5 s from
      // 2024 to 2025, 2 s on a clock of whole seconds.
      EXPECT_NEAR (seconds_between (tomorrow.t[0], next), 0, 2) << d.day << "/" << d.month << "/" << d.year;
    }
}

TEST (Qibla, DirectionFromNorth)
{
  GeoPosition north = place (kaaba_lon, 60, 0);
  EXPECT_NEAR (std::fabs (getNorthQibla (&north)), 180, 1e-9);
  GeoPosition south = place (kaaba_lon, -30, 0);
  EXPECT_NEAR (getNorthQibla (&south), 0, 1e-9);
  // The initial great-circle bearing towards the Kaaba, counted towards
  // the west: the direction is the negated clockwise bearing.
  auto bearing = [] (double lon, double lat) {
    double p1 = lat * M_PI / 180, p2 = kaaba_lat * M_PI / 180;
    double dl = (kaaba_lon - lon) * M_PI / 180;
    double y = std::sin (dl) * std::cos (p2);
    double x = std::cos (p1) * std::sin (p2) - std::sin (p1) * std::cos (p2) * std::cos (dl);
    return -std::atan2 (y, x) * 180 / M_PI;
  };
  struct Case {
    const char *name;
    double lon, lat, published;
  } cases[] = {
    { "London", -0.1278, 51.5074, -118.99 },
    { "New York", -74.006, 40.7128, -58.48 },
    { "Jakarta", 106.8456, -6.2088, 360 - 295.15 },
    { "Tokyo", 139.6917, 35.6895, 360 - 293.02 },
  };
  for (const Case &c : cases)
    {
      GeoPosition p = place (c.lon, c.lat, 0);
      EXPECT_NEAR (getNorthQibla (&p), bearing (c.lon, c.lat), 1e-4) << c.name;
      EXPECT_NEAR (getNorthQibla (&p), c.published, 0.05) << c.name;
    }
}

TEST (Helpers, DegreesMinutesSeconds)
{
  struct Case {
    int d, m;
    double s;
    char dir;
    double expected;
  } cases[] = {
    { 10, 30, 0, 'W', -10.5 },
    { 10, 30, 0, 'w', -10.5 },
    { 10, 30, 0, 'E', 10.5 },
    { 21, 25, 24, 'N', 21.4233333333 },
    { 33, 52, 7.68, 's', -33.8688 },
    { 0, 0, 36, 'x', 0.01 },
  };
  for (const Case &c : cases)
    EXPECT_NEAR (dms2Decimal (c.d, c.m, c.s, c.dir), c.expected, 1e-9) << c.d << c.dir;

  int deg, min;
  double sec;
  decimal2Dms (21.423333, &deg, &min, &sec);
  EXPECT_EQ (deg, 21);
  EXPECT_EQ (min, 25);
  EXPECT_NEAR (sec, 23.9988, 1e-6);
  decimal2Dms (-10.5, &deg, &min, &sec);
  EXPECT_EQ (deg, -10);
  EXPECT_EQ (min, -30);
  EXPECT_NEAR (sec, 0, 1e-9);
}

TEST (Helpers, DayOfYear)
{
  struct Case {
    int y, m, d, expected;
  } cases[] = {
    { 2000, 12, 31, 366 },
    { 1900, 12, 31, 365 },
    { 2023, 1, 1, 1 },
    { 2024, 3, 1, 61 },
    { 2023, 3, 1, 60 },
    { 2100, 12, 31, 365 },
  };
  for (const Case &c : cases)
    {
      EXPECT_EQ (getDayofYear (c.y, c.m, c.d), c.expected) << c.y;
      GDate *g = g_date_new_dmy (c.d, (GDateMonth) c.m, c.y);
      EXPECT_EQ (getDayofYear (c.y, c.m, c.d), (int) g_date_get_day_of_year (g));
      g_date_free (g);
    }
}

} // namespace
