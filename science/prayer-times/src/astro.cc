// Sun ephemeris: the apparent sun from the abridged VSOP87 series, and its
// transit, rising and setting for a place and a day.
#include <xeumber/lopim-astro.h>

#include "astro-private.h"

#include <cmath>
#include <initializer_list>

// Turns a civil date into a Julian day, finds the sun's position around it, and derives the hours
// of transit, sunrise and sunset. The day from getJulianDay goes to getAstroValuesByDay, which
// fills a window of the day before, the day and the day after through sunCoordinates and shifts it
// to the observer's place; getTransit, getSunrise and getSunset then interpolate in that window.
// The geocentric window stays in the caller's cache, so stepping by one day computes one new day
// instead of three. Hours count from the instant of the middle day, local midnight if getJulianDay
// was given the zone.
SunEphemeris astroCache;

// Heliocentric longitude of the Earth.
const double L0[64][3] = {
  { 175347046, 0, 0 },
  { 3341656, 4.6692568, 6283.07585 },
  { 34894, 4.6261, 12566.1517 },
  { 3497, 2.7441, 5753.3849 },
  { 3418, 2.8289, 3.5231 },
  { 3136, 3.6277, 77713.7715 },
  { 2676, 4.4181, 7860.4194 },
  { 2343, 6.1352, 3930.2097 },
  { 1324, 0.7425, 11506.7698 },
  { 1273, 2.0371, 529.691 },
  { 1199, 1.1096, 1577.3435 },
  { 990, 5.233, 5884.927 },
  { 902, 2.045, 26.298 },
  { 857, 3.508, 398.149 },
  { 780, 1.179, 5223.694 },
  { 753, 2.533, 5507.553 },
  { 505, 4.583, 18849.228 },
  { 492, 4.205, 775.523 },
  { 357, 2.92, 0.067 },
  { 317, 5.849, 11790.629 },
  { 284, 1.899, 796.298 },
  { 271, 0.315, 10977.079 },
  { 243, 0.345, 5486.778 },
  { 206, 4.806, 2544.314 },
  { 205, 1.869, 5573.143 },
  { 202, 2.458, 6069.777 },
  { 156, 0.833, 213.299 },
  { 132, 3.411, 2942.463 },
  { 126, 1.083, 20.775 },
  { 115, 0.645, 0.98 },
  { 103, 0.636, 4694.003 },
  { 102, 0.976, 15720.839 },
  { 102, 4.267, 7.114 },
  { 99, 6.21, 2146.17 },
  { 98, 0.68, 155.42 },
  { 86, 5.98, 161000.69 },
  { 85, 1.3, 6275.96 },
  { 85, 3.67, 71430.7 },
  { 80, 1.81, 17260.15 },
  { 79, 3.04, 12036.46 },
  { 75, 1.76, 5088.63 },
  { 74, 3.5, 3154.69 },
  { 74, 4.68, 801.82 },
  { 70, 0.83, 9437.76 },
  { 62, 3.98, 8827.39 },
  { 61, 1.82, 7084.9 },
  { 57, 2.78, 6286.6 },
  { 56, 4.39, 14143.5 },
  { 56, 3.47, 6279.55 },
  { 52, 0.19, 12139.55 },
  { 52, 1.33, 1748.02 },
  { 51, 0.28, 5856.48 },
  { 49, 0.49, 1194.45 },
  { 41, 5.37, 8429.24 },
  { 41, 2.4, 19651.05 },
  { 39, 6.17, 10447.39 },
  { 37, 6.04, 10213.29 },
  { 37, 2.57, 1059.38 },
  { 36, 1.71, 2352.87 },
  { 36, 1.78, 6812.77 },
  { 33, 0.59, 17789.85 },
  { 30, 0.44, 83996.85 },
  { 30, 2.74, 1349.87 },
  { 25, 3.16, 4690.48 },
};

// Rows hold amplitude, phase in radians and radians per 1000 Julian years, as series() reads them.
// This sum is multiplied by tau once; the first row, 6283.32 radians after the division by 1e8, is
// about 1000 turns of the Earth per millennium.
const double L1[34][3] = {
  { 628331966747.0, 0, 0 },
  { 206059, 2.678235, 6283.07585 },
  { 4303, 2.6351, 12566.1517 },
  { 425, 1.59, 3.523 },
  { 119, 5.796, 26.298 },
  { 109, 2.966, 1577.344 },
  { 93, 2.59, 18849.23 },
  { 72, 1.14, 529.69 },
  { 68, 1.87, 398.15 },
  { 67, 4.41, 5507.55 },
  { 59, 2.89, 5223.69 },
  { 56, 2.17, 155.42 },
  { 45, 0.4, 796.3 },
  { 36, 0.47, 775.52 },
  { 29, 2.65, 7.11 },
  { 21, 5.34, 0.98 },
  { 19, 1.85, 5486.78 },
  { 19, 4.97, 213.3 },
  { 17, 2.99, 6275.96 },
  { 16, 0.03, 2544.31 },
  { 16, 1.43, 2146.17 },
  { 15, 1.21, 10977.08 },
  { 12, 2.83, 1748.02 },
  { 12, 3.26, 5088.63 },
  { 12, 5.27, 1194.45 },
  { 12, 2.08, 4694 },
  { 11, 0.77, 553.57 },
  { 10, 1.3, 6286.6 },
  { 10, 4.24, 1349.87 },
  { 9, 2.7, 242.73 },
  { 9, 5.64, 951.72 },
  { 8, 5.3, 2352.87 },
  { 6, 2.65, 9437.76 },
  { 6, 4.67, 4690.48 },
};

// Multiplied by tau squared in sunCoordinates; the tables that follow take the third, fourth and
// fifth powers, so a row moved between tables changes its meaning.
const double L2[20][3] = {
  { 52919, 0, 0 },
  { 8720, 1.0721, 6283.0758 },
  { 309, 0.867, 12566.152 },
  { 27, 0.05, 3.52 },
  { 16, 5.19, 26.3 },
  { 16, 3.68, 155.42 },
  { 10, 0.76, 18849.23 },
  { 9, 2.06, 77713.77 },
  { 7, 0.83, 775.52 },
  { 5, 4.66, 1577.34 },
  { 4, 1.03, 7.11 },
  { 4, 3.44, 5573.14 },
  { 3, 5.14, 796.3 },
  { 3, 6.05, 5507.55 },
  { 3, 1.19, 242.73 },
  { 3, 6.12, 529.69 },
  { 3, 0.31, 398.15 },
  { 3, 2.28, 553.57 },
  { 2, 4.38, 5223.69 },
  { 2, 3.75, 0.98 },
};

const double L3[7][3] = {
  { 289, 5.844, 6283.076 },
  { 35, 0, 0 },
  { 17, 5.49, 12566.15 },
  { 3, 5.2, 155.42 },
  { 1, 4.72, 3.52 },
  { 1, 5.3, 18849.23 },
  { 1, 5.97, 242.73 },
};

const double L4[3][3] = {
  { 114, 3.142, 0 },
  { 8, 4.13, 6283.08 },
  { 1, 3.84, 12566.15 },
};

const double L5[1][3] = {
  { 1, 3.14, 0 },
};

// Heliocentric latitude.
const double B0[5][3] = {
  { 280, 3.199, 84334.662 },
  { 102, 5.422, 5507.553 },
  { 80, 3.88, 5223.69 },
  { 44, 3.7, 2352.87 },
  { 32, 4, 1577.34 },
};

// Multiplied by tau and added to the B0 sum, with the same 1e-8 radian unit.
const double B1[2][3] = {
  { 9, 3.9, 5507.55 },
  { 6, 1.73, 5223.69 },
};

// Radius vector.
const double R0[40][3] = {
  { 100013989, 0, 0 },
  { 1670700, 3.0984635, 6283.07585 },
  { 13956, 3.05525, 12566.1517 },
  { 3084, 5.1985, 77713.7715 },
  { 1628, 1.1739, 5753.3849 },
  { 1576, 2.8469, 7860.4194 },
  { 925, 5.453, 11506.77 },
  { 542, 4.564, 3930.21 },
  { 472, 3.661, 5884.927 },
  { 346, 0.964, 5507.553 },
  { 329, 5.9, 5223.694 },
  { 307, 0.299, 5573.143 },
  { 243, 4.273, 11790.629 },
  { 212, 5.847, 1577.344 },
  { 186, 5.022, 10977.079 },
  { 175, 3.012, 18849.228 },
  { 110, 5.055, 5486.778 },
  { 98, 0.89, 6069.78 },
  { 86, 5.69, 15720.84 },
  { 86, 1.27, 161000.69 },
  { 65, 0.27, 17260.15 },
  { 63, 0.92, 529.69 },
  { 57, 2.01, 83996.85 },
  { 56, 5.24, 71430.7 },
  { 49, 3.25, 2544.31 },
  { 47, 2.58, 775.52 },
  { 45, 5.54, 9437.76 },
  { 43, 6.01, 6275.96 },
  { 39, 5.36, 4694 },
  { 38, 2.39, 8827.39 },
  { 37, 0.83, 19651.05 },
  { 37, 4.9, 12139.55 },
  { 36, 1.67, 12036.46 },
  { 35, 1.84, 2942.46 },
  { 33, 0.24, 7084.9 },
  { 32, 0.18, 5088.63 },
  { 32, 1.78, 398.15 },
  { 28, 1.21, 6286.6 },
  { 28, 1.9, 6279.55 },
  { 26, 4.59, 10447.39 },
};

// The radius tables share the row layout, but their sums are in 1e-8 astronomical units, so
// sunCoordinates does not convert them to degrees.
const double R1[10][3] = {
  { 103019, 1.10749, 6283.07585 },
  { 1721, 1.0644, 12566.1517 },
  { 702, 3.142, 0 },
  { 32, 1.02, 18849.23 },
  { 31, 2.84, 5507.55 },
  { 25, 1.32, 5223.69 },
  { 18, 1.42, 1577.34 },
  { 10, 5.91, 10977.08 },
  { 9, 1.42, 6275.96 },
  { 9, 0.27, 5486.78 },
};

const double R2[6][3] = {
  { 4359, 5.7846, 6283.0758 },
  { 124, 5.579, 12566.152 },
  { 12, 3.14, 0 },
  { 9, 3.63, 77713.77 },
  { 6, 1.87, 5573.14 },
  { 3, 5.47, 18849.23 },
};

const double R3[2][3] = {
  { 145, 4.273, 6283.076 },
  { 7, 3.92, 12566.15 },
};

const double R4[1][3] = {
  { 4, 2.56, 6283.08 },
};

// Nutation in longitude and obliquity: multipliers of D, M, M', F, Omega.
const int COEFF[63][5] = {
  { 0, 0, 0, 0, 1 },
  { -2, 0, 0, 2, 2 },
  { 0, 0, 0, 2, 2 },
  { 0, 0, 0, 0, 2 },
  { 0, 1, 0, 0, 0 },
  { 0, 0, 1, 0, 0 },
  { -2, 1, 0, 2, 2 },
  { 0, 0, 0, 2, 1 },
  { 0, 0, 1, 2, 2 },
  { -2, -1, 0, 2, 2 },
  { -2, 0, 1, 0, 0 },
  { -2, 0, 0, 2, 1 },
  { 0, 0, -1, 2, 2 },
  { 2, 0, 0, 0, 0 },
  { 0, 0, 1, 0, 1 },
  { 2, 0, -1, 2, 2 },
  { 0, 0, -1, 0, 1 },
  { 0, 0, 1, 2, 1 },
  { -2, 0, 2, 0, 0 },
  { 0, 0, -2, 2, 1 },
  { 2, 0, 0, 2, 2 },
  { 0, 0, 2, 2, 2 },
  { 0, 0, 2, 0, 0 },
  { -2, 0, 1, 2, 2 },
  { 0, 0, 0, 2, 0 },
  { -2, 0, 0, 2, 0 },
  { 0, 0, -1, 2, 1 },
  { 0, 2, 0, 0, 0 },
  { 2, 0, -1, 0, 1 },
  { -2, 2, 0, 2, 2 },
  { 0, 1, 0, 0, 1 },
  { -2, 0, 1, 0, 1 },
  { 0, -1, 0, 0, 1 },
  { 0, 0, 2, -2, 0 },
  { 2, 0, -1, 2, 1 },
  { 2, 0, 1, 2, 2 },
  { 0, 1, 0, 2, 2 },
  { -2, 1, 1, 0, 0 },
  { 0, -1, 0, 2, 2 },
  { 2, 0, 0, 2, 1 },
  { 2, 0, 1, 0, 0 },
  { -2, 0, 2, 2, 2 },
  { -2, 0, 1, 2, 1 },
  { 2, 0, -2, 0, 1 },
  { 2, 0, 0, 0, 1 },
  { 0, -1, 1, 0, 0 },
  { -2, -1, 0, 2, 1 },
  { -2, 0, 0, 0, 1 },
  { 0, 0, 2, 2, 1 },
  { -2, 0, 2, 0, 1 },
  { -2, 1, 0, 2, 1 },
  { 0, 0, 1, -2, 0 },
  { -1, 0, 1, 0, 0 },
  { -2, 1, 0, 0, 0 },
  { 1, 0, 0, 0, 0 },
  { 0, 0, 1, 2, 0 },
  { 0, 0, -2, 2, 2 },
  { -1, -1, 1, 0, 0 },
  { 0, 1, 1, 0, 0 },
  { 0, -1, 1, 2, 2 },
  { 2, -1, -1, 2, 2 },
  { 0, 0, 3, 2, 2 },
  { 2, -1, 0, 2, 2 },
};

// Longitude coefficient and its T term, obliquity coefficient and its T
// term, in units of 0.0001".
const double PN[63][4] = {
  { -171996, -174.2, 92025, 8.9 },
  { -13187, -1.6, 5736, -3.1 },
  { -2274, -0.2, 977, -0.5 },
  { 2062, 0.2, -895, 0.5 },
  { 1426, -3.4, 54, -0.1 },
  { 712, 0.1, -7, 0 },
  { -517, 1.2, 224, -0.6 },
  { -386, -0.4, 200, 0 },
  { -301, 0, 129, -0.1 },
  { 217, -0.5, -95, 0.3 },
  { -158, 0, 0, 0 },
  { 129, 0.1, -70, 0 },
  { 123, 0, -53, 0 },
  { 63, 0, 0, 0 },
  { 63, 0.1, -33, 0 },
  { -59, 0, 26, 0 },
  { -58, -0.1, 32, 0 },
  { -51, 0, 27, 0 },
  { 48, 0, 0, 0 },
  { 46, 0, -24, 0 },
  { -38, 0, 16, 0 },
  { -31, 0, 13, 0 },
  { 29, 0, 0, 0 },
  { 29, 0, -12, 0 },
  { 26, 0, 0, 0 },
  { -22, 0, 0, 0 },
  { 21, 0, -10, 0 },
  { 17, -0.1, 0, 0 },
  { 16, 0, -8, 0 },
  { -16, 0.1, 7, 0 },
  { -15, 0, 9, 0 },
  { -13, 0, 7, 0 },
  { -12, 0, 6, 0 },
  { 11, 0, 0, 0 },
  { -10, 0, 5, 0 },
  { -8, 0, 3, 0 },
  { 7, 0, -3, 0 },
  { -7, 0, 0, 0 },
  { -7, 0, 3, 0 },
  { -7, 0, 3, 0 },
  { 6, 0, 0, 0 },
  { 6, 0, -3, 0 },
  { 6, 0, -3, 0 },
  { -6, 0, 3, 0 },
  { -6, 0, 3, 0 },
  { 5, 0, 0, 0 },
  { -5, 0, 3, 0 },
  { -5, 0, 3, 0 },
  { -5, 0, 3, 0 },
  { 4, 0, 0, 0 },
  { 4, 0, 0, 0 },
  { 4, 0, 0, 0 },
  { -4, 0, 0, 0 },
  { -4, 0, 0, 0 },
  { -4, 0, 0, 0 },
  { 3, 0, 0, 0 },
  { -3, 0, 0, 0 },
  { -3, 0, 0, 0 },
  { -3, 0, 0, 0 },
  { -3, 0, 0, 0 },
  { -3, 0, 0, 0 },
  { -3, 0, 0, 0 },
  { -3, 0, 0, 0 },
};

// Seconds of Delta-T for 1999 to 2017, indexed by year - 1999. The year limits in delta_t must
// change together with the number of entries.
const double DT2[19] = { 63.4673, 63.8285, 64.0908, 64.2998, 64.4734, 64.5736, 64.7052, 64.8452, 65.1464,
  65.4574, 65.7768, 66.5, 67.1, 68, 68, 69, 69, 70, 70 };

namespace {

// Sums amplitude * cos (phase + frequency * tau). N comes from the array type, so a table can gain
// or lose rows without a count to keep in step.
template <std::size_t N>
double
series (const double (&rows)[N][3], double tau)
{
  double sum = 0;
  for (const auto &row : rows)
    sum += row[0] * std::cos (row[1] + row[2] * tau);
  return sum;
}

// Delta-T in seconds of a Gregorian year (Julian before the calendar
// reform): what the Julian ephemeris day adds to universal time.
double
delta_t (int year)
{
  // Centuries from 2000, negative before it. For 1500 t is -5 and the middle polynomial gives 102
  // - 510 + 632.5 = 224.5 seconds.
  double t = (year - 2000) / 100.0;
  if (year < 948)
    return 2177 + 497 * t + 44.1 * t * t;
  if (year < 1620)
    return 102 + 102 * t + 25.3 * t * t;
  if (year < 1999)
    return 0;
  if (year < 2018)
    return DT2[year - 1999];
  if (year < 2100)
    return 102 + 102 * t + 25.3 * t * t + 0.37 * (year - 2100);
  return 0;
}

// The year of the civil day whose local midnight falls at Julian day @jd
// in a zone up to 12 hours from Greenwich, as getJulianDay numbers years.
int
year_of_local_day (double jd)
{
  // The day that starts within 12 hours of jd is the one containing jd
  // plus half a day, counted from 0h universal time.
  double z = std::floor (jd + 1);
  // In the Julian calendar the day number is used as it is; the Gregorian branch adds back the
  // century leap days that calendar leaves out, so that one set of steps serves both.
  double a = z;
  // Day 2299161 is 15 October 1582, the first Gregorian day, which matches the switch in
  // getJulianDay.
  if (z >= 2299161)
    {
      double alpha = std::floor ((z - 1867216.25) / 36524.25);
      a = z + 1 + alpha - std::floor (alpha / 4);
    }
  double b = a + 1524;
  double c = std::floor ((b - 122.1) / 365.25);
  // Months are counted from March: 4 to 13 stand for March to December, 14 and 15 for January and
  // February of the next year. For local midnight 2451544.5 z is 2451545, c is 6715 and e is 14,
  // which gives January 2000.
  double e = std::floor ((b - std::floor (365.25 * c)) / 30.6001);
  int month = e < 14 ? int (e) - 1 : int (e) - 13;
  int year = month > 2 ? int (c) - 4716 : int (c) - 4715;
  // Years up to 0 count one less than the astronomical ones.
  return year > 0 ? year : year - 1;
}

// The fractional part of a day fraction, in [0, 1).
double
day_fraction (double m)
{
  // trunc keeps the sign, so a negative fraction needs one whole day added: -0.25 becomes 0.75,
  // and 1.3 becomes 0.3.
  m -= std::trunc (m);
  if (m < 0)
    m += 1;
  return m;
}

// Right ascensions of three days made continuous across 0/360 degrees.
void
continuous_ra (const SunEphemeris *top, double &a1, double &a2, double &a3)
{
  a1 = top->ra[0];
  a2 = top->ra[1];
  a3 = top->ra[2];
  // The sun moves about one degree a day, so a step from above 350 to below 10 can only be the
  // wrap. Values 359.5 and 0.4 become 359.5 and 360.4; without this the interpolation would sweep
  // back through the whole circle.
  if (a2 > 350 && a3 < 10)
    a3 += 360;
  // Here the first day is lowered instead, so that the middle day keeps its value as the reference
  // point.
  if (a1 > 350 && a2 < 10)
    a1 -= 360;
}

// Fits a parabola through three daily values, with n in days from the middle one: n = 0 gives y2,
// n = 1 gives y3 and n = -1 gives y1. Angles must already be continuous.
double
interpolate (double y1, double y2, double y3, double n)
{
  double a = y2 - y1;
  double b = y3 - y2;
  return y2 + (n / 2) * (a + b + (b - a) * n);
}

// Moves the geocentric positions of all three days to the observer's place by the sun's parallax.
// Units change on the way: the cache holds declinations in radians, top receives them in degrees.
// The cache is only read, so it stays usable for other places.
void
topocentric (const GeoPosition *loc, const SunEphemeris *cache, SunEphemeris *top)
{
  double phi = loc->degreeLat * DEG;
  // The reduced latitude, which allows for the flattening of the Earth; 0.99664719 is the ratio of
  // its polar to its equatorial radius. The height is divided by the equatorial radius in metres.
  double u = std::atan (0.99664719 * std::tan (phi));
  double rho_cos = std::cos (u) + (loc->seaLevel / 6378140) * std::cos (phi);
  double rho_sin = 0.99664719 * std::sin (u) + (loc->seaLevel / 6378140) * std::sin (phi);
  for (int i = 0; i < 3; i++)
    {
      double delta = cache->dec[i];
      // Local hour angle of the sun, from sidereal time plus east longitude minus right ascension,
      // all in degrees until the final factor.
      double h = wrapDegrees360 (cache->sid[i] + loc->degreeLong - cache->ra[i]) * DEG;
      // The sun's parallax is 8.794 arcseconds at one astronomical unit and shrinks as the
      // distance grows.
      double sin_pi = std::sin (8.794 / (3600 * cache->rsum[i]) * DEG);
      double den = std::cos (delta) - rho_cos * sin_pi * std::cos (h);
      // The shift is only some arcseconds, so the quotient is used as the angle itself, without an
      // arc tangent.
      double dalpha = -rho_cos * sin_pi * std::sin (h) / den;
      top->dec[i] = std::atan2 ((std::sin (delta) - rho_sin * sin_pi) * std::cos (dalpha), den) / DEG;
      top->ra[i] = cache->ra[i] + dalpha / DEG;
      // Kept in radians, unlike the right ascension and declination beside it.
      top->dra[i] = dalpha;
      top->sid[i] = cache->sid[i];
      top->rsum[i] = cache->rsum[i];
    }
}

// Computes day jd into slot i of the window. The parallax shift is zero because the cached
// positions are seen from the Earth's centre.
void
fill_day (SunEphemeris *cache, int i, double jd)
{
  sunCoordinates (jd, &cache->dec[i], &cache->ra[i], &cache->sid[i], &cache->rsum[i]);
  cache->dra[i] = 0;
}

// Moves the window one day on. Slot 0 must be written first, or the middle value would be lost;
// slot 2 holds a stale copy until fill_day overwrites it.
void
shift_down (double (&v)[3])
{
  v[0] = v[1];
  v[1] = v[2];
}

// Moves the window one day back, copying from the top end for the same reason; slot 0 then waits
// for fill_day.
void
shift_up (double (&v)[3])
{
  v[2] = v[1];
  v[1] = v[0];
}

// Rising (type 0) or setting (type 1).
double
rise_or_set (const GeoPosition *loc, const SunEphemeris *top, int type)
{
  double phi = loc->degreeLat * DEG;
  double d2r = top->dec[1] * DEG;
  // Cosine of the hour angle at which the sun's centre stands at -0.83337 degrees, the altitude
  // for refraction plus the sun's half width. The leading constant is the sine of that altitude
  // and belongs with the 0.83337 in the last step.
  double x = (-0.014544537537952068 - std::sin (phi) * std::sin (d2r)) / (std::cos (phi) * std::cos (d2r));
  // Outside this range the sun stays above or below the horizon all day. At latitude 70 and
  // declination 23.4 x is about -1.24, so 99, the value of NO_TIME, is returned. The negated test
  // also catches a NaN.
  if (!(x >= -1 && x <= 1))
    return 99;
  double h0 = std::acos (x) / DEG;
  double theta0 = top->sid[1];
  // First estimate: the transit as a fraction of a day after the middle day's instant. Rising lies
  // the half arc h0 before it and setting the same arc after it.
  double m = (top->ra[1] - loc->degreeLong - theta0) / 360;
  m += type == 0 ? -h0 / 360 : h0 / 360;
  // Brings the event into the day that starts at that instant; the small correction at the end is
  // not wrapped again, so a result can fall slightly outside 0 to 24.
  m = day_fraction (m);
  // The Earth turns 360.985647 degrees against the stars in one day, hence more than a full
  // circle.
  double theta = wrapDegrees360 (360.985647 * m + theta0);
  double a1, a2, a3;
  continuous_ra (top, a1, a2, a3);
  // Declination and right ascension are taken at the estimated moment, since both drift during the
  // day.
  double alpha = interpolate (a1, a2, a3, m);
  double delta = interpolate (top->dec[0], top->dec[1], top->dec[2], m) * DEG;
  double hour_angle = wrapDegrees180 (theta + loc->degreeLong - alpha) * DEG - top->dra[1];
  // Altitude of the sun at the estimated moment, in degrees, to be compared with the wanted one.
  double h = std::asin (std::sin (phi) * std::sin (delta)
                        + std::cos (phi) * std::cos (delta) * std::cos (hour_angle))
             / DEG;
  double r = (loc->pressure / 1010) * (283 / (273 + loc->temperature)) * 1.02
             / ((180 / G_PI) * std::tan ((h + 10.3 / (h + 5.11)) * DEG) + 0.0019279);
  // One correction step: the altitude error divided by the rate at which the altitude changes
  // gives days, and 24 makes hours. The sine of the hour angle is negative in the morning and
  // positive in the evening, so one formula serves both types.
  return 24
         * (m + (r / 60 + h + 0.83337) / (360 * std::cos (delta) * std::cos (phi) * std::sin (hour_angle)));
}

} // namespace

double
wrapDegrees360 (double angle)
{
  double v = angle / 360;
  // floor rather than trunc makes negative angles wrap upwards: -30 becomes 330.
  double r = 360 * (v - std::floor (v));
  // A tiny negative angle can round to exactly 360 here; returning 0 keeps the range half open.
  return r >= 360 ? 0 : r;
}

// Gives the signed angle in (-180, 180]: 270 becomes -90, while 180 stays. Callers use it where
// the direction of a small difference matters.
double
wrapDegrees180 (double angle)
{
  double r = wrapDegrees360 (angle);
  if (r > 180)
    r -= 360;
  return r;
}

// Computes the apparent sun seen from the Earth's centre at ephemeris day jd. Any output may be
// NULL and is then skipped. The declination is in radians, the right ascension and sidereal time
// in degrees, the distance in astronomical units.
void
sunCoordinates (double jd, double *dec, double *ra, double *sid, double *rsum)
{
  // Julian centuries from noon of 1 January 2000. The planetary series count in millennia, hence
  // tau, while the nutation and sidereal terms use centuries.
  double t = (jd - 2451545) / 36525;
  double tau = t / 10;
  double tau2 = tau * tau, tau3 = tau2 * tau, tau4 = tau3 * tau;
  double l = (series (L0, tau) + series (L1, tau) * tau + series (L2, tau) * tau2 + series (L3, tau) * tau3
                 + series (L4, tau) * tau4 + series (L5, tau) * tau4 * tau)
             / 1e8;
  l = wrapDegrees360 (l / DEG);
  double b = (series (B0, tau) + series (B1, tau) * tau) / 1e8 / DEG;
  double r = (series (R0, tau) + series (R1, tau) * tau + series (R2, tau) * tau2 + series (R3, tau) * tau3
                 + series (R4, tau) * tau4)
             / 1e8;
  // The series place the Earth as seen from the sun; the opposite direction, half a turn away with
  // the latitude's sign reversed, places the sun as seen from the Earth.
  double theta = wrapDegrees360 (l + 180);
  double beta = -b;

  double t2 = t * t, t3 = t2 * t;
  // The five angles in degrees that the columns of COEFF multiply, in the same order: the moon's
  // elongation, the sun's and the moon's anomalies, the moon's argument of latitude and its node.
  double d = 297.85036 + 445267.11148 * t - 0.0019142 * t2 + t3 / 189474;
  double m = 357.52772 + 35999.05034 * t - 0.0001603 * t2 - t3 / 300000;
  double mp = 134.96298 + 477198.867398 * t + 0.0086972 * t2 + t3 / 56250;
  double f = 93.27191 + 483202.017538 * t - 0.0036825 * t2 + t3 / 327270;
  double om = 125.04452 - 1934.136261 * t + 0.0020708 * t2 + t3 / 450000;
  double dpsi = 0, deps = 0;
  for (int i = 0; i < 63; i++)
    {
      double arg
          = (COEFF[i][0] * d + COEFF[i][1] * m + COEFF[i][2] * mp + COEFF[i][3] * f + COEFF[i][4] * om) * DEG;
      // Row i of PN belongs to row i of COEFF, so the two tables must keep the same order and
      // length. Longitude terms go with the sine, obliquity terms with the cosine.
      dpsi += (PN[i][0] + PN[i][1] * t) * std::sin (arg);
      deps += (PN[i][2] + PN[i][3] * t) * std::cos (arg);
    }
  // The mean obliquity polynomial counts in units of 10000 years. Its constant term, 84381.448
  // arcseconds, is about 23.44 degrees.
  double u = t / 100;
  double eps0
      = 84381.448
        + u
              * (-4680.93
                  + u
                        * (-1.55
                            + u
                                  * (1999.25
                                      + u
                                            * (-51.38
                                                + u
                                                      * (-249.67
                                                          + u
                                                                * (-39.05
                                                                    + u
                                                                          * (7.12
                                                                              + u
                                                                                    * (27.87
                                                                                        + u
                                                                                              * (5.79
                                                                                                  + u * 2.45)))))))));
  // Dividing by 36000000 turns units of 0.0001 arcsecond into degrees, 3600 * 10000.
  double eps = (eps0 / 3600 + deps / 36000000) * DEG;
  // The apparent longitude adds the nutation and takes off the aberration, about 20.5 arcseconds,
  // which depends on the distance.
  double lambda = (theta + dpsi / 36000000 - 20.4898 / (3600 * r)) * DEG;
  double beta_r = beta * DEG;
  // atan2 keeps the quadrant that a plain arc tangent would lose; the wrap then removes negative
  // angles.
  if (ra)
    *ra = wrapDegrees360 (std::atan2 (std::sin (lambda) * std::cos (eps) - std::tan (beta_r) * std::sin (eps),
                              std::cos (lambda))
                          / DEG);
  if (dec)
    *dec = std::asin (
        std::sin (beta_r) * std::cos (eps) + std::cos (beta_r) * std::sin (eps) * std::sin (lambda));
  if (sid)
    {
      // The earth turns in universal time: the sidereal time is that of
      // the universal time of the moment, the sun's place that of its
      // ephemeris time.
      double ut = jd - delta_t (year_of_local_day (jd)) / 86400;
      // The nutation term is added after the wrap, so the stored sidereal time can lie slightly
      // outside 0 to 360; the functions that use it wrap their own results.
      double tu = (ut - 2451545) / 36525;
      *sid = wrapDegrees360 (280.46061837 + 360.98564736629 * (ut - 2451545) + 0.000387933 * tu * tu
                             - tu * tu * tu / 38710000)
             + (dpsi / 36000000) * std::cos (eps);
    }
  if (rsum)
    *rsum = r;
}

// Returns the ephemeris day of local midnight at the start of the date, or 0 for NULL. An eastern
// zone makes it earlier: gmtDiff 3 takes off 0.125 day.
double
getJulianDay (const CivilDate *date, double gmtDiff)
{
  g_return_val_if_fail (date != NULL, 0);
  int year = date->year, month = date->month, day = date->day;
  double y = year, m = month;
  // January and February count as months 13 and 14 of the year before, so that the leap day comes
  // at the end of the counted year.
  if (month <= 2)
    {
      y = year - 1;
      m = month + 12;
    }
  double b = 0;
  // Years before the era are numbered without a zero, so -1 becomes the astronomical year 0;
  // year_of_local_day undoes the same step.
  if (year <= 0)
    y += 1;
  // The Gregorian calendar follows 4 October 1582, the last Julian day.
  else if (year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day > 4))))
    b = 2 - std::floor (y / 100) + std::floor (y / 400);
  // For 1 January 2000 at zone 0 the terms are 2452653 + 428 + 1 - 13 - 1524.5 = 2451544.5, the
  // midnight before noon day 2451545.
  double jd0
      = std::floor (365.25 * (y + 4716)) + std::floor (30.6001 * (m + 1)) + day - gmtDiff / 24 + b - 1524.5;
  // sunCoordinates takes the same Delta-T off again for the sidereal time, so both must use one
  // delta_t and one way of numbering years.
  return jd0 + delta_t (year) / 86400;
}

// Fills top with the observer's values for the days jd - 1, jd and jd + 1, reusing what the cache
// already holds. It must run before getTransit, getSunrise or getSunset for that day and place.
void
getAstroValuesByDay (double jd, const GeoPosition *loc, SunEphemeris *cache, SunEphemeris *top)
{
  g_return_if_fail (loc != NULL);
  g_return_if_fail (cache != NULL);
  g_return_if_fail (top != NULL);
  // The match is exact, so another zone offset or a change of Delta-T between years falls through
  // to the full computation.
  if (cache->jd == jd - 1)
    {
      for (double (*v)[3] : { &cache->dec, &cache->ra, &cache->sid, &cache->dra, &cache->rsum })
        shift_down (*v);
      fill_day (cache, 2, jd + 1);
    }
  else if (cache->jd == jd + 1)
    {
      for (double (*v)[3] : { &cache->dec, &cache->ra, &cache->sid, &cache->dra, &cache->rsum })
        shift_up (*v);
      fill_day (cache, 0, jd - 1);
    }
  else if (cache->jd != jd)
    {
      fill_day (cache, 0, jd - 1);
      fill_day (cache, 1, jd);
      fill_day (cache, 2, jd + 1);
    }
  // Set only after the branches, which compare against the day the window was centred on before.
  cache->jd = jd;
  // Redone even when the day is unchanged, because the place may differ from that of the last
  // call.
  topocentric (loc, cache, top);
}

// Gives the hour at which the sun crosses the meridian of east longitude lon. There is no horizon
// test, so no missing-time marker is returned; a NULL top gives 0.
double
getTransit (double lon, const SunEphemeris *top)
{
  g_return_val_if_fail (top != NULL, 0);
  double theta0 = top->sid[1];
  double m = day_fraction ((top->ra[1] - lon - theta0) / 360);
  double theta = 360.985647 * m + theta0;
  double a1, a2, a3;
  continuous_ra (top, a1, a2, a3);
  double alpha = interpolate (a1, a2, a3, m);
  // The hour angle left over at the estimated moment; it would be zero at the true transit. One
  // degree too much moves the result four minutes earlier.
  double h = wrapDegrees180 (theta + lon - alpha);
  return 24 * (m - h / 360);
}

// The place should be the one top was computed for, since the parallax is already in it. NULL
// arguments give 99, the same value as a day without sunrise.
double
getSunrise (const GeoPosition *loc, const SunEphemeris *top)
{
  g_return_val_if_fail (loc != NULL, 99);
  g_return_val_if_fail (top != NULL, 99);
  return rise_or_set (loc, top, 0);
}

// Differs from getSunrise only in adding the half arc instead of subtracting it.
double
getSunset (const GeoPosition *loc, const SunEphemeris *top)
{
  g_return_val_if_fail (loc != NULL, 99);
  g_return_val_if_fail (top != NULL, 99);
  return rise_or_set (loc, top, 1);
}
