// An independent low-precision sun for the tests: mean orbital elements
// with the equation of the centre (not the periodic-term series of the
// library), the equation of time, and rising, setting and noon found by
// iterating on the event's own instant.  Good to a few seconds of time at
// noon and well under a minute at rising and setting.
#ifndef XEUMBER_TESTS_SOLAR_PEER_H
#define XEUMBER_TESTS_SOLAR_PEER_H

#include <cmath>

namespace peer {

inline double
rad (double d)
{
  return d * M_PI / 180;
}

inline double
deg (double r)
{
  return r * 180 / M_PI;
}

// Julian day (UT) of 0h UT of a Gregorian date, from the day count of
// the proleptic calendar.
inline double
julian_day (int year, int month, int day)
{
  long a = (14 - month) / 12;
  long y = year + 4800 - a;
  long m = month + 12 * a - 3;
  long jdn = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  return jdn - 0.5;
}

struct Sun {
  double decl;   // degrees
  double eqtime; // minutes
};

inline Sun
sun_at (double jd)
{
  double t = (jd - 2451545.0) / 36525.0;
  double l0 = std::fmod (280.46646 + t * (36000.76983 + 0.0003032 * t), 360);
  double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
  double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  double c = std::sin (rad (m)) * (1.914602 - t * (0.004817 + 0.000014 * t))
             + std::sin (rad (2 * m)) * (0.019993 - 0.000101 * t) + std::sin (rad (3 * m)) * 0.000289;
  double omega = 125.04 - 1934.136 * t;
  double app = l0 + c - 0.00569 - 0.00478 * std::sin (rad (omega));
  double eps0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
  double eps = eps0 + 0.00256 * std::cos (rad (omega));
  Sun s;
  s.decl = deg (std::asin (std::sin (rad (eps)) * std::sin (rad (app))));
  double y = std::tan (rad (eps / 2));
  y *= y;
  s.eqtime = 4
             * deg (y * std::sin (2 * rad (l0)) - 2 * e * std::sin (rad (m))
                    + 4 * e * y * std::sin (rad (m)) * std::cos (2 * rad (l0))
                    - 0.5 * y * y * std::sin (4 * rad (l0)) - 1.25 * e * e * std::sin (2 * rad (m)));
  return s;
}

// Local standard time in hours of the moment the sun's centre stands at
// @altitude (degrees) before (-1) or after (+1) noon, or at noon (0);
// NAN when it never does.
inline double
event (int year, int month, int day, double lat, double lon, double tz, double altitude, int side)
{
  double jd0 = julian_day (year, month, day);
  double hours = 12 - tz; // UT estimate
  for (int i = 0; i < 6; i++)
    {
      Sun s = sun_at (jd0 + hours / 24);
      double noon = 12 - lon / 15 - s.eqtime / 60; // UT
      double ha = 0;
      if (side != 0)
        {
          double x = (std::sin (rad (altitude)) - std::sin (rad (lat)) * std::sin (rad (s.decl)))
                     / (std::cos (rad (lat)) * std::cos (rad (s.decl)));
          if (x < -1 || x > 1)
            return NAN;
          ha = deg (std::acos (x)) / 15;
        }
      hours = noon + side * ha;
    }
  return hours + tz;
}

// The sun's declination (degrees) at local noon of a date.
inline double
noon_declination (int year, int month, int day, double lon, double tz)
{
  double noon = event (year, month, day, 0, lon, tz, 0, 0);
  return sun_at (julian_day (year, month, day) + (noon - tz) / 24).decl;
}

} // namespace peer

#endif
