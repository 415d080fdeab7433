// The sun ephemeris: Julian days, the apparent sun against published
// worked examples, the three-day cache, and transit, rising and setting
// against an independent low-precision sun and an independent ephemeris.
#include <xeumber/lopim-astro.h>
#include <xeumber/lopim-prayer-calc.h>
#include <xeumber/lopim-prayer.h>

#include "solar_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

double
dms (double d, double m, double s)
{
  double sign = d < 0 || (d == 0 && m < 0) ? -1 : 1;
  return sign * (std::fabs (d) + std::fabs (m) / 60 + std::fabs (s) / 3600);
}

TEST (JulianDay, CalendarDatesAtMidnight)
{
  struct Case {
    CivilDate date;
    double gmt;
    double expected; // without Delta-T
  } cases[] = {
    // The years 1620 to 1998 carry no Delta-T.
    { { 4, 10, 1957 }, 0, 2436115.5 },
    { { 1, 1, 1900 }, 0, 2415020.5 },
    { { 31, 12, 1998 }, 0, 2451178.5 },
    // Local midnight three hours east of Greenwich is 21h UT the day
    // before.
    { { 4, 10, 1957 }, 3, 2436115.5 - 0.125 },
    { { 1, 3, 1700 }, -5, 2342031.5 + 5.0 / 24 },
  };
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ (getJulianDay (&c.date, c.gmt), c.expected)
        << c.date.day << "/" << c.date.month << "/" << c.date.year;
}

TEST (JulianDay, AddsDeltaTOfTheYear)
{
  CivilDate y2000 = { 1, 1, 2000 };
  EXPECT_DOUBLE_EQ (getJulianDay (&y2000, 0), 2451544.5 + 63.8285 / 86400);
  CivilDate y2017 = { 1, 7, 2017 };
  EXPECT_DOUBLE_EQ (getJulianDay (&y2017, 0), 2457935.5 + 70.0 / 86400);
  // The calendar reform: 4 October 1582, the last Julian day, is
  // followed by 15 October (Gregorian); Delta-T of 1582 is
  // 102 + 102 t + 25.3 t^2.
  double t = (1582 - 2000) / 100.0;
  double dt = (102 + 102 * t + 25.3 * t * t) / 86400;
  CivilDate before = { 4, 10, 1582 }, after = { 15, 10, 1582 };
  EXPECT_NEAR (getJulianDay (&before, 0) - dt, 2299159.5, 1e-9);
  EXPECT_NEAR (getJulianDay (&after, 0) - dt, 2299160.5, 1e-9);
}

TEST (Angles, WrapIntoTheirRanges)
{
  struct Case {
    double in, w360, w180;
  } cases[] = {
    { 720, 0, 0 },
    { 0, 0, 0 },
    { 370, 10, 10 },
    { -30, 330, -30 },
    { 190, 190, -170 },
    { -190, 170, 170 },
    { 180, 180, 180 },
    { 359.5, 359.5, -0.5 },
  };
  for (const Case &c : cases)
    {
      EXPECT_NEAR (wrapDegrees360 (c.in), c.w360, 1e-12) << c.in;
      EXPECT_NEAR (wrapDegrees180 (c.in), c.w180, 1e-12) << c.in;
    }
}

TEST (SunCoordinates, PublishedWorkedExamples)
{
  double dec, ra, sid, r;
  // 17 October 2003, 12:30:30 at 7 hours west, Delta-T 67 s: geocentric
  // right ascension 202.22741, declination -9.31434, distance
  // 0.9965422974 AU.
  sunCoordinates (2452930.312847 + 67.0 / 86400, &dec, &ra, &sid, &r);
  EXPECT_NEAR (ra, 202.22741, 5e-5);
  EXPECT_NEAR (dec / (M_PI / 180), -9.31434, 5e-5);
  EXPECT_NEAR (r, 0.9965422974, 2e-9);
  // The apparent sidereal time is that of the universal time, 318.5119
  // degrees; the library's own Delta-T of 2003 is 2.5 s shorter than the
  // example's, 0.0106 degrees of the earth's turn.
  EXPECT_NEAR (sid, 318.5119 + 2.53 * 360.98564736629 / 86400, 1e-3);

  // 13 October 1992, 0h dynamical time: apparent right ascension
  // 13h13m30.749s, declination -7 47' 01.74".
  sunCoordinates (2448908.5, &dec, &ra, nullptr, nullptr);
  EXPECT_NEAR (ra, 15 * dms (13, 13, 30.749), 5e-4);
  EXPECT_NEAR (dec / (M_PI / 180), dms (-7, 47, 1.74), 5e-4);

  // 10 April 1987, 0h UT: apparent sidereal time at Greenwich
  // 13h10m46.1351s.
  sunCoordinates (2446895.5, nullptr, nullptr, &sid, nullptr);
  EXPECT_NEAR (sid, 15 * dms (13, 10, 46.1351), 2e-5);
}

TEST (AstroValues, TopocentricPlaceOfTheWorkedExample)
{
  // The observer of the 2003 example: 39.742476 N, 105.1786 W, 1830.14 m.
  GeoPosition p = place (-105.1786, 39.742476, -7);
  p.seaLevel = 1830.14;
  SunEphemeris cache = {}, top = {};
  double jde = 2452930.312847 + 67.0 / 86400;
  getAstroValuesByDay (jde, &p, &cache, &top);
  EXPECT_EQ (cache.jd, jde);
  EXPECT_NEAR (top.dec[1], -9.316179, 2e-5);
  EXPECT_NEAR (top.ra[1], 202.22704, 3e-5);
  EXPECT_NEAR (top.dra[1] / (M_PI / 180), -0.000369, 2e-5);
  EXPECT_EQ (top.sid[1], cache.sid[1]);
  EXPECT_EQ (top.rsum[1], cache.rsum[1]);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ (cache.dra[i], 0);
  // The neighbouring days are the days before and after.
  double dec;
  sunCoordinates (jde - 1, &dec, nullptr, nullptr, nullptr);
  EXPECT_EQ (cache.dec[0], dec);
  sunCoordinates (jde + 1, &dec, nullptr, nullptr, nullptr);
  EXPECT_EQ (cache.dec[2], dec);
}

TEST (AstroValues, CacheSlidesBothWaysWithoutChangingResults)
{
  GeoPosition p = place (13.4, 52.5, 1);
  CivilDate date = { 20, 3, 2024 };
  double jd = getJulianDay (&date, p.gmtDiff);

  SunEphemeris fresh = {}, fresh_top = {};
  getAstroValuesByDay (jd + 1, &p, &fresh, &fresh_top);

  SunEphemeris slid = {}, slid_top = {};
  getAstroValuesByDay (jd, &p, &slid, &slid_top);
  getAstroValuesByDay (jd + 1, &p, &slid, &slid_top);
  EXPECT_EQ (memcmp (&fresh, &slid, sizeof fresh), 0);
  EXPECT_EQ (memcmp (fresh_top.dec, slid_top.dec, sizeof fresh_top.dec), 0);
  EXPECT_EQ (memcmp (fresh_top.ra, slid_top.ra, sizeof fresh_top.ra), 0);

  SunEphemeris back = {}, back_top = {};
  getAstroValuesByDay (jd + 2, &p, &back, &back_top);
  getAstroValuesByDay (jd + 1, &p, &back, &back_top);
  EXPECT_EQ (memcmp (&fresh, &back, sizeof fresh), 0);
  EXPECT_EQ (getSunrise (&p, &back_top), getSunrise (&p, &fresh_top));

  // Reusing the same day changes nothing either.
  getAstroValuesByDay (jd + 1, &p, &back, &back_top);
  EXPECT_EQ (memcmp (&fresh, &back, sizeof fresh), 0);
}

struct Place {
  const char *name;
  double lat, lon, gmt;
  CivilDate date;
};

const Place places[] = {
  { "Mecca", 21.423333, 39.823333, 3, { 15, 6, 2016 } },
  { "Cairo", 30.0444, 31.2357, 2, { 1, 1, 2019 } },
  { "London", 51.5074, -0.1278, 0, { 21, 12, 2020 } },
  { "Jakarta", -6.2088, 106.8456, 7, { 10, 9, 2021 } },
  { "Cape Town", -33.9249, 18.4241, 2, { 1, 2, 2015 } },
  { "Toronto", 43.6532, -79.3832, -5, { 30, 4, 2010 } },
  { "Reykjavik", 64.1466, -21.9426, 0, { 1, 8, 2018 } },
};

double
hours_of_day (const Place &pl, int type, GeoPosition *out = nullptr)
{
  GeoPosition p = place (pl.lon, pl.lat, pl.gmt);
  SunEphemeris cache = {}, top = {};
  getAstroValuesByDay (getJulianDay (&pl.date, pl.gmt), &p, &cache, &top);
  if (out)
    *out = p;
  switch (type)
    {
    case 0:
      return getSunrise (&p, &top);
    case 1:
      return getTransit (p.degreeLong, &top);
    default:
      return getSunset (&p, &top);
    }
}

TEST (Events, TransitRisingAndSettingAgreeWithIndependentSun)
{
  // The peer is good to well under a minute.
  const double tolerance = 1.0 / 60;
  for (const Place &pl : places)
    {
      const CivilDate &d = pl.date;
      EXPECT_NEAR (
          hours_of_day (pl, 1), peer::event (d.year, d.month, d.day, pl.lat, pl.lon, pl.gmt, 0, 0), tolerance)
          << pl.name;
      EXPECT_NEAR (hours_of_day (pl, 0),
          peer::event (d.year, d.month, d.day, pl.lat, pl.lon, pl.gmt, -0.8333, -1), tolerance)
          << pl.name;
      EXPECT_NEAR (hours_of_day (pl, 2),
          peer::event (d.year, d.month, d.day, pl.lat, pl.lon, pl.gmt, -0.8333, 1), tolerance)
          << pl.name;
    }
}

TEST (Events, NoRisingOrSettingInPolarDayAndNight)
{
  Place summer = { "70 N in June", 70, 25, 2, { 21, 6, 2022 } };
  EXPECT_EQ (hours_of_day (summer, 0), 99);
  EXPECT_EQ (hours_of_day (summer, 2), 99);
  Place winter = { "70 N in December", 70, 25, 2, { 21, 12, 2022 } };
  EXPECT_EQ (hours_of_day (winter, 0), 99);
  EXPECT_EQ (hours_of_day (winter, 2), 99);
  // The transit still happens.
  EXPECT_NEAR (hours_of_day (summer, 1), 12 + 2 - 25.0 / 15, 0.15);
}

TEST (Events, TransitStaysSmoothWhereRightAscensionPassesZero)
{
  // Around the March equinox the right ascension runs through 360/0
  // degrees; the interpolation must carry on across it.  Day to day the
  // transit changes by under 20 s, and that change itself by under 1 s.
  GeoPosition p = place (0, 0, 0);
  SunEphemeris cache = {}, top = {};
  double t[14];
  for (int i = 0; i < 14; i++)
    {
      CivilDate d = { 14 + i, 3, 2023 };
      getAstroValuesByDay (getJulianDay (&d, 0), &p, &cache, &top);
      t[i] = getTransit (0, &top) * 3600;
    }
  for (int i = 1; i < 13; i++)
    EXPECT_LT (std::fabs (t[i + 1] - 2 * t[i] + t[i - 1]), 1.0) << "day " << 14 + i << " March";
}

TEST (Events, RefractionConditionsMoveRisingOnlySlightly)
{
  Place pl = places[2];
  GeoPosition p = place (pl.lon, pl.lat, pl.gmt);
  SunEphemeris cache = {}, top = {};
  getAstroValuesByDay (getJulianDay (&pl.date, pl.gmt), &p, &cache, &top);
  double standard = getSunrise (&p, &top);
  p.pressure = 0;
  double vacuum = getSunrise (&p, &top);
  EXPECT_NE (standard, vacuum);
  EXPECT_LT (std::fabs (standard - vacuum), 30.0 / 3600);
}

// The reference table: one line per day and place, the events in hours of
// standard time from local midnight.
struct EphemerisDay {
  std::string name;
  double lat, lon, gmt;
  CivilDate date;
  double transit, rise, set;
};

std::vector<EphemerisDay>
ephemeris_days ()
{
  std::vector<EphemerisDay> days;
  std::ifstream in (XEUMBER_EPHEM_EVENTS);
  std::string line;
  while (std::getline (in, line))
    {
      std::istringstream fields (line);
      EphemerisDay d;
      fields >> d.name >> d.lat >> d.lon >> d.gmt >> d.date.year >> d.date.month >> d.date.day >> d.transit
          >> d.rise >> d.set;
      if (fields)
        days.push_back (d);
    }
  return days;
}

// The extremes of a difference in seconds, for the figures a failure
// shows.
struct Spread {
  double low = INFINITY, high = -INFINITY;
  void
  add (double v)
  {
    low = std::min (low, v);
    high = std::max (high, v);
  }
};

std::ostream &
operator<< (std::ostream &out, const Spread &s)
{
  return out << s.low << " s to " << s.high << " s";
}

double
seconds_of (const PrayerTime &t)
{
  return t.hour * 3600.0 + t.minute * 60 + t.second;
}

TEST (Events, TransitRisingAndSettingAgreeWithEphemerisOverAYear)
{
  // The reference gives the moments the sun's centre is 50' below the
  // horizon; the library's rising and setting add a refraction term of
  // their own (0.65' at the horizon), which puts them 3 to 6 seconds
  // further from noon.
  const double transit_tolerance = 30, horizon_tolerance = 10;
  std::vector<EphemerisDay> days = ephemeris_days ();
  ASSERT_EQ (days.size (), 3u * 366) << XEUMBER_EPHEM_EVENTS;
  PrayerSettings conf;
  getMethod (UMM_ALQURRA, &conf);
  conf.round = NOROUND;
  struct Figures {
    Spread transit, dhuhr, rise, set, maghrib;
  };
  std::map<std::string, Figures> figures;
  for (const EphemerisDay &d : days)
    {
      GeoPosition p = place (d.lon, d.lat, d.gmt);
      SunEphemeris cache = {}, top = {};
      getAstroValuesByDay (getJulianDay (&d.date, d.gmt), &p, &cache, &top);
      PrayerTime pt[6];
      getPrayerTimes (&p, &conf, &d.date, pt);
      Figures &f = figures[d.name];
      f.transit.add ((getTransit (d.lon, &top) - d.transit) * 3600);
      f.dhuhr.add (seconds_of (pt[2]) - d.transit * 3600);
      f.rise.add ((getSunrise (&p, &top) - d.rise) * 3600);
      f.set.add ((getSunset (&p, &top) - d.set) * 3600);
      f.maghrib.add (seconds_of (pt[4]) - d.set * 3600);
    }
  for (const auto &[name, f] : figures)
    {
      SCOPED_TRACE (name);
      // Clock times drop the fraction of their second.
      for (const Spread *s : { &f.transit, &f.dhuhr })
        {
          EXPECT_GE (s->low, -transit_tolerance - 1) << "transit " << f.transit << ", Dhuhr " << f.dhuhr;
          EXPECT_LE (s->high, transit_tolerance) << "transit " << f.transit << ", Dhuhr " << f.dhuhr;
        }
      for (const Spread *s : { &f.rise, &f.set, &f.maghrib })
        {
          EXPECT_GE (s->low, -horizon_tolerance - 1)
              << "rising " << f.rise << ", setting " << f.set << ", Maghrib " << f.maghrib;
          EXPECT_LE (s->high, horizon_tolerance)
              << "rising " << f.rise << ", setting " << f.set << ", Maghrib " << f.maghrib;
        }
      std::cout << name << ": transit " << f.transit << ", Dhuhr " << f.dhuhr << ", rising " << f.rise
                << ", setting " << f.set << ", Maghrib " << f.maghrib << "\n";
    }
}

} // namespace
