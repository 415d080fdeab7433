// The solar models against published formulas and values, closed forms and
// the module equation itself.
#include <xezephyl/lokvar.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "log-capture.h"

namespace {

constexpr double PI = 3.141592653589793;

double
sind (double d)
{
  return std::sin (d * PI / 180);
}
double
cosd (double d)
{
  return std::cos (d * PI / 180);
}

// NOAA's general solar position formulas (fractional-year series for the
// declination and the equation of time), for a time in UTC.
void
noaa_position (
    double lat, double lon, int day_of_year, int year, double utc_hours, double *height, double *azimuth)
{
  int days = (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
  double g = 2 * PI / days * (day_of_year - 1 + (utc_hours - 12) / 24);
  double eqtime = 229.18
                  * (0.000075 + 0.001868 * std::cos (g) - 0.032077 * std::sin (g)
                      - 0.014615 * std::cos (2 * g) - 0.040849 * std::sin (2 * g));
  double decl = 0.006918 - 0.399912 * std::cos (g) + 0.070257 * std::sin (g) - 0.006758 * std::cos (2 * g)
                + 0.000907 * std::sin (2 * g) - 0.002697 * std::cos (3 * g) + 0.00148 * std::sin (3 * g);
  double tst = utc_hours * 60 + eqtime + 4 * lon;
  double ha = (tst / 4 - 180) * PI / 180;
  double phi = lat * PI / 180;
  double cz = std::sin (phi) * std::sin (decl) + std::cos (phi) * std::cos (decl) * std::cos (ha);
  double zen = std::acos (cz);
  *height = 90 - zen * 180 / PI;
  // Azimuth from the sun's direction vector (east, north) on the horizon.
  double east = -std::cos (decl) * std::sin (ha);
  double north = std::cos (phi) * std::sin (decl) - std::sin (phi) * std::cos (decl) * std::cos (ha);
  double az = std::atan2 (east, north) * 180 / PI;
  *azimuth = az < 0 ? az + 360 : az;
}

int
day_of_year (int y, int m, int d)
{
  GDateTime *dt = g_date_time_new_utc (y, m, d, 0, 0, 0);
  int n = g_date_time_get_day_of_year (dt);
  g_date_time_unref (dt);
  return n;
}

struct SunCase {
  const char *where;
  double lat, lon;
  int y, m, d, hour, minute;
  const char *tz;
  double utc_hours;
};

TEST (SunPosition, AgreesWithTheNoaaFormulas)
{
  const SunCase cases[] = {
    { "Berlin midsummer noon", 52.52, 13.40, 2023, 6, 21, 12, 0, "Europe/Berlin", 10.0 },
    { "Berlin winter morning", 52.52, 13.40, 2023, 12, 21, 9, 30, "Europe/Berlin", 8.5 },
    { "15 E on 2 June", 50.0, 15.0, 2023, 6, 2, 12, 0, "Europe/Berlin", 10.0 },
    { "15 E afternoon", 50.0, 15.0, 2023, 6, 2, 16, 0, "Europe/Berlin", 14.0 },
    { "Kolkata, half-hour offset", 22.57, 88.36, 2023, 3, 15, 8, 0, "Asia/Kolkata", 2.5 },
    { "Kathmandu, quarter-hour offset", 27.7, 85.3, 2023, 10, 5, 15, 0, "Asia/Kathmandu", 9.25 },
    { "New York afternoon", 40.71, -74.0, 2023, 9, 1, 16, 0, "America/New_York", 20.0 },
    { "Sydney morning", -33.87, 151.21, 2023, 1, 10, 10, 0, "Australia/Sydney", 23.0 - 24.0 + 0.0 },
    { "UTC clock", 48.0, 2.0, 2024, 4, 20, 11, 15, "UTC", 11.25 },
    // Zones far ahead of the sun: the clock's day is a day ahead of the
    // mean local time, which is then below -12 hours.
    { "Apia morning", -13.83, -171.76, 2023, 7, 15, 8, 30, "Pacific/Apia", 8.5 - 13.0 },
    { "Kiritimati afternoon", 1.87, -157.4, 2023, 3, 10, 15, 0, "Pacific/Kiritimati", 1.0 },
  };
  for (const SunCase &c : cases)
    {
      SCOPED_TRACE (c.where);
      double h = NAN, az = NAN;
      lokvar_sky_sunpos_DIN5034 (c.lon, c.lat, c.y, c.m, c.d, c.hour, c.minute, 0.0, c.tz, &h, &az);
      double rh, raz;
      int doy = day_of_year (c.y, c.m, c.d);
      double utc = c.utc_hours;
      if (utc < 0)
        {
          doy -= 1;
          utc += 24;
        }
      noaa_position (c.lat, c.lon, doy, c.y, utc, &rh, &raz);
      EXPECT_NEAR (h, rh, 0.35);
      EXPECT_NEAR (az, raz, 0.6);
    }
}

TEST (SunPosition, SameInstantInAnyZoneGivesTheSamePosition)
{
  // 09:30 in India is 04:00 UTC; the position must not move by the
  // offset's half hour.
  double h1, a1, h2, a2;
  lokvar_sky_sunpos_DIN5034 (77.2, 28.6, 2023, 5, 10, 9, 30, 0, "Asia/Kolkata", &h1, &a1);
  lokvar_sky_sunpos_DIN5034 (77.2, 28.6, 2023, 5, 10, 4, 0, 0, "UTC", &h2, &a2);
  EXPECT_NEAR (h1, h2, 1e-9);
  EXPECT_NEAR (a1, a2, 1e-9);
  lokvar_sky_sunpos_DIN5034 (77.2, 28.6, 2023, 5, 10, 4, 0, 0, "+00:00", &h2, &a2);
  EXPECT_NEAR (h1, h2, 1e-9);
  // Seconds count as fractions of an hour.
  lokvar_sky_sunpos_DIN5034 (77.2, 28.6, 2023, 5, 10, 3, 59, 60.0 - 1e-9, "UTC", &h2, &a2);
  EXPECT_NEAR (h1, h2, 1e-6);
}

TEST (SunPosition, MorningEastAfternoonWest)
{
  double h, az;
  lokvar_sky_sunpos_DIN5034 (15.0, 50.0, 2023, 3, 21, 8, 0, 0, "+01:00", &h, &az);
  EXPECT_GT (h, 0);
  EXPECT_LT (az, 180);
  EXPECT_GT (az, 90);
  lokvar_sky_sunpos_DIN5034 (15.0, 50.0, 2023, 3, 21, 16, 0, 0, "+01:00", &h, &az);
  EXPECT_GT (az, 180);
  EXPECT_LT (az, 270);
  // Midnight: below the horizon, in the north.
  lokvar_sky_sunpos_DIN5034 (15.0, 50.0, 2023, 3, 21, 0, 30, 0, "+01:00", &h, &az);
  EXPECT_LT (h, -30);
  // Half an hour after midnight the sun has just passed north.
  EXPECT_GT (az, 0);
  EXPECT_LT (az, 15);
  // At 23:55 in Kolkata the true local midnight has already passed (the
  // zone lags the sun there), though the clock still reads the old day.
  lokvar_sky_sunpos_DIN5034 (88.36, 22.57, 2023, 3, 15, 23, 55, 0, "Asia/Kolkata", &h, &az);
  EXPECT_LT (h, -60);
  EXPECT_GT (az, 0);
  EXPECT_LT (az, 30);
}

TEST (SunPosition, SunInTheZenithHasAFiniteAzimuth)
{
  // 23.44 N near the June solstice at true noon: the sun stands almost
  // straight overhead; on the pole the azimuth has no meaning either.
  double h, az;
  lokvar_sky_sunpos_DIN5034 (15.0, 90.0, 2023, 6, 21, 12, 0, 0, "+01:00", &h, &az);
  EXPECT_TRUE (std::isfinite (h));
  EXPECT_TRUE (std::isfinite (az));
  EXPECT_NEAR (h, 23.4, 0.2);
}

TEST (SunPosition, RefusalsLeaveTheOutputsAlone)
{
  LogCapture log ("Lokvar", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION));
  double h = 7, az = 8;
  lokvar_sky_sunpos_DIN5034 (15, 50, 2023, 6, 2, 12, 0, 0, "No/Such_Zone", &h, &az);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_WARNING, "can not create timezone object for 'No/Such_Zone'"));
  lokvar_sky_sunpos_DIN5034 (15, 50, 2023, 13, 2, 12, 0, 0, "UTC", &h, &az);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_WARNING, "can not create datetime object."));
  EXPECT_EQ (h, 7);
  EXPECT_EQ (az, 8);
  lokvar_sky_sunpos_DIN5034 (15, 50, 2023, 6, 2, 12, 0, 0, "UTC", NULL, &az);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_CRITICAL, "sun_height != NULL"));
  lokvar_sky_sunpos_DIN5034 (15, 50, 2023, 6, 2, 12, 0, 0, "UTC", &h, NULL);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_CRITICAL, "sun_azimuth != NULL"));
  EXPECT_EQ (h, 7);
}

TEST (Tools, AngleConversionsAndFactors)
{
  EXPECT_DOUBLE_EQ (lokvar_tools_degrees_to_radians (180), PI);
  EXPECT_DOUBLE_EQ (lokvar_tools_radians_to_degrees (PI / 2), 90);
  EXPECT_DOUBLE_EQ (lokvar_tools_luminance_TO_irradiance (109), 1.0);
  EXPECT_DOUBLE_EQ (lokvar_sky_luminance_to_radiance (125.4), 1.0);
}

TEST (Tools, SolarConstantFollowsTheEarthsOrbit)
{
  // The eccentricity correction lies between about 0.9666 (early July,
  // aphelion) and 1.0350 (early January, perihelion).
  double best = 0, worst = 1e9;
  int best_day = 0, worst_day = 0;
  for (int n = 1; n <= 365; n++)
    {
      GDateTime *dt = g_date_time_new_utc (2023, 1, 1, 12, 0, 0);
      GDateTime *day = g_date_time_add_days (dt, n - 1);
      double v = lokvar_tools_solarconstant (day);
      if (v > best)
        best = v, best_day = n;
      if (v < worst)
        worst = v, worst_day = n;
      g_date_time_unref (day);
      g_date_time_unref (dt);
    }
  EXPECT_NEAR (best / 1367, 1.0350, 0.0005);
  EXPECT_NEAR (worst / 1367, 0.9666, 0.0005);
  EXPECT_LE (best_day, 5);
  EXPECT_GE (worst_day, 180);
  EXPECT_LE (worst_day, 190);

  // The last day of a year closes the cycle, 365 days or 366.
  GDateTime *a = g_date_time_new_utc (2023, 12, 31, 0, 0, 0);
  GDateTime *b = g_date_time_new_utc (2024, 12, 31, 0, 0, 0);
  double full = 1367 * (1.00011 + 0.034221 + 0.000719);
  EXPECT_NEAR (lokvar_tools_solarconstant (a), full, 1e-9);
  EXPECT_NEAR (lokvar_tools_solarconstant (b), full, 1e-9);
  g_date_time_unref (a);
  g_date_time_unref (b);
}

TEST (Tools, AirMass)
{
  LogCapture log ("Lokvar", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION));
  EXPECT_DOUBLE_EQ (lokvar_tools_airmass (90), 1.0);
  EXPECT_NEAR (lokvar_tools_airmass (30), 2.0, 1e-12);
  EXPECT_TRUE (log.lines.empty ());
  EXPECT_EQ (lokvar_tools_airmass (0), 0.0);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_WARNING, "lokvar_tools_airmass: sun_height is : 0.000000 .out of range"));
  EXPECT_EQ (lokvar_tools_airmass (90.5), 0.0);
  EXPECT_EQ (lokvar_tools_airmass (-3), 0.0);
  EXPECT_EQ (log.lines.size (), 3u);
}

// The angle between two directions from their unit vectors.
double
vector_angle (double h1, double a1, double h2, double a2)
{
  std::array<double, 3> u{ cosd (h1) * sind (a1), cosd (h1) * cosd (a1), sind (h1) };
  std::array<double, 3> v{ cosd (h2) * sind (a2), cosd (h2) * cosd (a2), sind (h2) };
  double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  return std::acos (std::fmax (-1.0, std::fmin (1.0, dot))) * 180 / PI;
}

TEST (Tools, AnglesBetweenDirections)
{
  const double cases[][4] = {
    { 30, 180, 60, 90 },
    { 10, 100, 80, 300 },
    { 45, 200, 45, 160 },
    { 0, 0, 90, 0 },
  };
  for (const auto &c : cases)
    EXPECT_NEAR (lokvar_tools_angle_sun_skypoint (c[0], c[1], c[2], c[3]),
        vector_angle (c[0], c[1], c[2], c[3]), 1e-9);
  // A point on the sun itself is at angle 0, not undefined.
  for (double h : { 30.0, 47.3, 71.9, 12.345 })
    EXPECT_NEAR (lokvar_tools_angle_sun_skypoint (h, 123.4, h, 123.4), 0.0, 1e-5);

  // Angle of incidence: the plane's normal points opposite to the plane
  // azimuth, so a plane at azimuth 0 faces a southern sun.
  const double planes[][4] = {
    { 40, 180, 30, 0 },
    { 25, 120, 60, 10 },
    { 60, 250, 15, 90 },
    { 10, 180, 90, 0 },
  };
  for (const auto &p : planes)
    EXPECT_NEAR (lokvar_tools_angle_sunnormal_plainnormal (p[0], p[1], p[2], p[3]),
        vector_angle (p[0], p[1], 90 - p[2], p[3] + 180), 1e-9);
  // The sun on the plane's normal: the cosine is 1 only to the last place
  // of the sines and cosines, and an arc cosine just under 1 is about 1e-6
  // degrees.
  EXPECT_NEAR (lokvar_tools_angle_sunnormal_plainnormal (35, 180, 55, 0), 0.0, 1e-5);
}

TEST (Radiation, ReindlSplit)
{
  // I0 1367, sun height 30 (sin 0.5): kt = G / 683.5, one global
  // irradiance in each band of the correlation.
  struct {
    double G, Dh;
  } cases[] = {
    { 100, (1.02 - 0.254 * (100 / 683.5) + 0.0123 * 0.5) * 100 },
    { 400, (1.4 - 1.749 * (400 / 683.5) + 0.177 * 0.5) * 400 },
    { 600, (0.486 * (600 / 683.5) - 0.182 * 0.5) * 600 },
    { 650, (0.486 * (650 / 683.5) - 0.091) * 650 },
    // kt = 0.03: the band's value exceeds G, so everything is diffuse.
    { 20.505, 20.505 },
    // kt = 0.4: 1.4 - 0.6996 + 0.0885 = 0.7889.
    { 273.4, 0.7889 * 273.4 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.G);
      double B = -1, D = -1;
      lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, 30, c.G, &B, &D);
      EXPECT_NEAR (D, c.Dh, 1e-9);
      EXPECT_NEAR (B, c.G - c.Dh, 1e-9);
    }
  // The middle band's bounds: a tenth of G at kt 0.77 with the sun at 10
  // degrees, 97 % at kt 0.32 with the sun in the zenith.
  double B, D;
  double G = 0.77 * sind (10) * 1367;
  lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, 10, G, &B, &D);
  EXPECT_NEAR (D, 0.1 * G, 1e-9);
  G = 0.32 * 1367;
  lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, 90, G, &B, &D);
  EXPECT_NEAR (D, 0.97 * G, 1e-9);
  // Nothing: both stay 0.
  lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, 30, 0, &B, &D);
  EXPECT_EQ (B, 0.0);
  EXPECT_EQ (D, 0.0);
  lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, 30, -5, &B, &D);
  EXPECT_EQ (B, 0.0);
  EXPECT_EQ (D, 0.0);
  // Sun on or below the horizon: all light is diffuse, no infinities.
  for (double h : { 0.0, -2.0 })
    {
      lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, h, 15, &B, &D);
      EXPECT_EQ (D, 15.0);
      EXPECT_EQ (B, 0.0);
    }
  // Just above the horizon the clearness index exceeds 1 (here about 4.2):
  // the diffuse part is at most the whole, the direct part never negative.
  for (double h : { 1.0, 3.0 })
    {
      SCOPED_TRACE (h);
      lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, h, 100, &B, &D);
      EXPECT_GE (B, 0.0);
      EXPECT_LE (D, 100.0);
      EXPECT_NEAR (B + D, 100.0, 1e-9);
    }
  lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, 1, 100, &B, &D);
  EXPECT_EQ (D, 100.0);
  EXPECT_EQ (B, 0.0);
  LogCapture log ("Lokvar", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION));
  lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, 30, 100, NULL, &D);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_CRITICAL, "E_direct_hor != NULL"));
  lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (1367, 30, 100, &B, NULL);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_CRITICAL, "E_diffuse_hor != NULL"));
}

TEST (Radiation, DirectAndReflectedOnATiltedPlane)
{
  // Facing the sun squarely: the beam's full normal irradiance.
  EXPECT_NEAR (lokvar_radiation_E_direct_hor_TO_E_direct_tilt (35, 180, 400, 55, 0), 400 / sind (35), 1e-9);
  // A horizontal plane keeps the horizontal beam.
  EXPECT_NEAR (lokvar_radiation_E_direct_hor_TO_E_direct_tilt (35, 140, 400, 0, 0), 400, 1e-9);
  // Sun behind the plane, below the horizon, or no beam: nothing.
  EXPECT_EQ (lokvar_radiation_E_direct_hor_TO_E_direct_tilt (20, 0, 400, 90, 0), 0.0);
  EXPECT_EQ (lokvar_radiation_E_direct_hor_TO_E_direct_tilt (0, 180, 400, 30, 0), 0.0);
  EXPECT_EQ (lokvar_radiation_E_direct_hor_TO_E_direct_tilt (-5, 180, 400, 30, 0), 0.0);
  EXPECT_EQ (lokvar_radiation_E_direct_hor_TO_E_direct_tilt (40, 180, 0, 30, 0), 0.0);

  EXPECT_NEAR (lokvar_radiation_E_refl_tilt (0.2, 800, 90), 80, 1e-9);
  EXPECT_NEAR (lokvar_radiation_E_refl_tilt (800, 0.2, 90), 80, 1e-9);
  EXPECT_NEAR (lokvar_radiation_E_refl_tilt (0.2, 800, 0), 0, 1e-12);
  EXPECT_NEAR (lokvar_radiation_E_refl_tilt (0.25, 600, 60), 0.25 * 600 * 0.25, 1e-9);
}

// Perez 1990 circumsolar and horizon brightening, written from the
// published form with the sun and plane as vectors.
double
perez_reference (double I0, double h, double az, double B, double Dh, double tilt, double plane_az)
{
  struct Bin {
    double upper, f[6];
  };
  static const Bin bins[] = {
    { 1.065, { -0.008, 0.588, -0.062, -0.060, 0.072, -0.022 } },
    { 1.230, { 0.130, 0.683, -0.151, -0.019, 0.066, -0.029 } },
    { 1.500, { 0.330, 0.487, -0.221, 0.055, -0.064, -0.026 } },
    { 1.950, { 0.568, 0.187, -0.295, 0.109, -0.152, -0.014 } },
    { 2.800, { 0.873, -0.392, -0.362, 0.226, -0.462, 0.001 } },
    { 4.500, { 1.132, -1.237, -0.412, 0.288, -0.823, 0.056 } },
    { 6.200, { 1.060, -1.600, -0.359, 0.264, -1.127, 0.131 } },
    { 1e300, { 0.678, -0.327, -0.250, 0.156, -1.377, 0.251 } },
  };
  double Z = (90 - h) * PI / 180;
  double beam_normal = B / std::cos (Z);
  double eps = ((Dh + beam_normal) / Dh + 1.041 * std::pow (Z, 3)) / (1 + 1.041 * std::pow (Z, 3));
  double delta = Dh / (std::cos (Z) * I0);
  const Bin *bin = bins;
  while (eps >= bin->upper)
    bin++;
  double F1 = bin->f[0] + bin->f[1] * delta + bin->f[2] * Z;
  double F2 = bin->f[3] + bin->f[4] * delta + bin->f[5] * Z;
  double cos_inc = cosd (vector_angle (h, az, 90 - tilt, plane_az + 180));
  double a = std::fmax (0, cos_inc);
  double b = std::fmax (0.087, std::cos (Z));
  return Dh * ((1 - F1) * (1 + cosd (tilt)) / 2 + F1 * a / b + F2 * sind (tilt));
}

TEST (Radiation, PerezDiffuseOnATiltedPlane)
{
  const double cases[][6] = {
    // h, az, B, Dh, tilt, plane az
    { 40, 180, 500, 120, 30, 0 },
    { 20, 120, 150, 200, 45, 20 },
    { 60, 200, 800, 90, 60, -30 },
    { 15, 250, 10, 80, 90, 0 },
    { 50, 170, 0, 250, 35, 0 },
    { 30, 100, 700, 60, 20, 180 },
    { 70, 180, 50, 300, 10, 0 },
    { 25, 140, 400, 100, 75, 45 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (testing::Message () << c[0] << " " << c[2] << " " << c[3]);
      EXPECT_NEAR (
          lokvar_radiation_E_diffuse_hor_TO_E_diffuse_tilt (1367, c[0], c[1], c[2], c[3], c[4], c[5]),
          perez_reference (1367, c[0], c[1], c[2], c[3], c[4], c[5]), 1e-9);
    }
  // A horizontal plane receives the horizontal diffuse irradiance.
  for (double B : { 0.0, 100.0, 400.0, 900.0 })
    EXPECT_NEAR (lokvar_radiation_E_diffuse_hor_TO_E_diffuse_tilt (1367, 45, 180, B, 150, 0, 0), 150, 1e-9);
}

TEST (Radiation, PerezOutsideTheTableWarns)
{
  LogCapture log ("Lokvar", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION));
  // A negative beam gives a clearness below 1: isotropic sky only.
  double v = lokvar_radiation_E_diffuse_hor_TO_E_diffuse_tilt (1367, 40, 180, -50, 100, 60, 0);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_WARNING, "out of range."));
  EXPECT_NEAR (v, 100 * (1 + cosd (60)) / 2, 1e-9);
}

TEST (Sky, BrightnessAndClearness)
{
  EXPECT_NEAR (lokvar_sky_brightness (1367, 30, 136.7), 0.2, 1e-12);
  for (double h : { 0.0, 5.0, 30.0, 89.0, 90.0 })
    EXPECT_NEAR (lokvar_sky_clearness (h, 0, 120), 1.0, 1e-12) << h;
  // Sun in the zenith: no zenith term.
  EXPECT_NEAR (lokvar_sky_clearness (90, 300, 100), 4.0, 1e-12);
  double Z = 60 * PI / 180;
  double k = 1.041 * Z * Z * Z;
  EXPECT_NEAR (lokvar_sky_clearness (30, 200, 100), (5 + k) / (1 + k), 1e-12);
}

TEST (Sky, ZenithLuminanceCoefficientsByBin)
{
  struct {
    double eps, a, c, cp, d;
  } cases[] = {
    { 1.0, 40.86, 26.77, -29.59, -45.75 },
    { 1.065, 40.86, 26.77, -29.59, -45.75 },
    { 1.1, 26.58, 14.73, 58.46, -21.25 },
    { 1.5, 19.34, 2.28, 100.00, 0.25 },
    { 1.7, 13.25, -1.39, 124.79, 15.66 },
    { 2.8, 14.47, -5.09, 160.09, 9.13 },
    { 4.5, 19.76, -3.88, 154.61, -19.21 },
    { 6.2, 28.39, -9.67, 151.58, -69.39 },
    { 6.3, 42.91, -19.62, 130.80, -164.08 },
  };
  for (const auto &c : cases)
    {
      double a, cc, cp, d;
      lokvar_sky_perez_parameter2 (c.eps, &a, &cc, &cp, &d);
      EXPECT_EQ (a, c.a) << c.eps;
      EXPECT_EQ (cc, c.c) << c.eps;
      EXPECT_EQ (cp, c.cp) << c.eps;
      EXPECT_EQ (d, c.d) << c.eps;
    }
  LogCapture log ("Lokvar", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION));
  double a = 1, cc = 1, cp = 1, d = 1;
  lokvar_sky_perez_parameter2 (0.9, &a, &cc, &cp, &d);
  EXPECT_EQ (a + cc + cp + d, 0.0);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_WARNING, "out of range."));
  lokvar_sky_perez_parameter2 (2.0, NULL, &cc, &cp, &d);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_CRITICAL, "a != NULL"));
}

TEST (Sky, ZenithLuminance)
{
  // Sun at 40 degrees, beam 500, diffuse 100: clearness
  // (1 + 500 / sin 40 / 100 + 1.041 Z^3) / (1 + 1.041 Z^3) with Z = 50
  // degrees, about 5.6: the seventh bin.
  double Z = 50 * PI / 180;
  double eps = (1 + 5 / sind (40) + 1.041 * Z * Z * Z) / (1 + 1.041 * Z * Z * Z);
  ASSERT_GT (eps, 4.5);
  ASSERT_LE (eps, 6.2);
  double expected
      = (28.39 - 9.67 * std::cos (Z) + 151.58 * std::exp (-3 * Z) - 69.39 * (100 / 1367.0) / sind (40)) * 100;
  EXPECT_NEAR (lokvar_sky_zenith_luminance (1367, 40, 500, 100), expected, 1e-9);
  // Overcast: the first bin.
  Z = 20 * PI / 180;
  expected
      = (40.86 + 26.77 * std::cos (Z) - 29.59 * std::exp (-3 * Z) - 45.75 * (200 / 1367.0) / sind (70)) * 200;
  EXPECT_NEAR (lokvar_sky_zenith_luminance (1367, 70, 0, 200), expected, 1e-9);
}

TEST (Sky, AllWeatherCoefficients)
{
  // Bin 5 (clearness 2.0), sun at 30 degrees, brightness 0.25.
  double Z = 60 * PI / 180, D = 0.25;
  double a, b, c, d, e;
  lokvar_sky_perez_parameter3 (30, 2.0, D, &a, &b, &c, &d, &e);
  EXPECT_NEAR (a, -0.6 - 0.3566 * Z + D * (-2.5 + 2.325 * Z), 1e-12);
  EXPECT_NEAR (b, 0.2937 + 0.0496 * Z + D * (-5.6812 + 1.8415 * Z), 1e-12);
  EXPECT_NEAR (c, 21 - 4.7656 * Z + D * (-21.5906 + 7.2492 * Z), 1e-12);
  EXPECT_NEAR (d, -3.5 - 0.1554 * Z + D * (1.4062 + 0.3988 * Z), 1e-12);
  EXPECT_NEAR (e, 0.0032 + 0.0766 * Z + D * (-0.0656 - 0.1294 * Z), 1e-12);

  // Bin 1 (overcast): c and d take their exponential forms.
  lokvar_sky_perez_parameter3 (30, 1.03, D, &a, &b, &c, &d, &e);
  EXPECT_NEAR (a, 1.3525 - 0.2576 * Z + D * (-0.269 - 1.4366 * Z), 1e-12);
  EXPECT_NEAR (c, std::exp (D * std::pow (2.8 + 0.6004 * Z, 1.2375)) - 1, 1e-12);
  EXPECT_NEAR (d, 0.9738 - std::exp (D * (1.8734 + 0.6297 * Z)) + 0.2809 * D, 1e-12);
  EXPECT_NEAR (e, 0.0356 - 0.1246 * Z + D * (-0.5718 + 0.9938 * Z), 1e-12);

  // Below the table: zero coefficients in the overcast forms.
  lokvar_sky_perez_parameter3 (30, 0.5, D, &a, &b, &c, &d, &e);
  EXPECT_EQ (a, 0.0);
  EXPECT_EQ (b, 0.0);
  EXPECT_NEAR (c, std::exp (D), 1e-12);
  EXPECT_NEAR (d, -1.0, 1e-12);
  EXPECT_EQ (e, 0.0);
}

TEST (Sky, PointLuminanceIsRelativeToTheZenith)
{
  struct {
    double h, az, eps, delta;
  } skies[] = {
    { 30, 180, 2.0, 0.25 },
    { 60, 120, 5.0, 0.15 },
    { 15, 250, 1.03, 0.3 },
    { 45, 200, 7.0, 0.1 },
  };
  for (const auto &s : skies)
    {
      // The zenith itself has the zenith luminance.
      EXPECT_NEAR (lokvar_sky_point_luminance (s.h, s.az, 5000, 90, 0, s.delta, s.eps), 5000, 1e-6);
      // The written form of the model for another point.
      double a, b, c, d, e;
      lokvar_sky_perez_parameter3 (s.h, s.eps, s.delta, &a, &b, &c, &d, &e);
      double gp = 35, azp = s.az + 70;
      double chi = vector_angle (s.h, s.az, gp, azp) * PI / 180;
      double Z = (90 - s.h) * PI / 180;
      auto l = [&] (double zeta, double gamma) {
        return (1 + a * std::exp (b / std::cos (zeta)))
               * (1 + c * std::exp (d * gamma) + e * std::pow (std::cos (gamma), 2));
      };
      EXPECT_NEAR (lokvar_sky_point_luminance (s.h, s.az, 5000, gp, azp, s.delta, s.eps),
          5000 * l ((90 - gp) * PI / 180, chi) / l (0, Z), 1e-6);
    }
}

TEST (Photovoltaics, TemperatureDependence)
{
  EXPECT_NEAR (lokvar_pv_current_short_circuit_dep_temp (8, 0.0005, 45, 800), 8 * 0.8 * 1.01, 1e-12);
  EXPECT_NEAR (lokvar_pv_voltage_open_circuit_dep_temp (37, -0.003, 45, 1000), 37 * 0.94, 1e-12);
  EXPECT_NEAR (lokvar_pv_power_dep_temp (250, -0.004, 25, 500), 125, 1e-12);

  LogCapture log ("Lokvar", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION));
  const double k[] = { 22, 28, 29, 32, 35, 39, 43, 55 };
  for (int type = 0; type < 8; type++)
    EXPECT_NEAR (lokvar_pv_module_temperature (20, 500, type), 20 + k[type] / 2, 1e-12);
  EXPECT_NEAR (lokvar_pv_module_temperature (20, 800, 0), 37.6, 1e-12);
  EXPECT_TRUE (log.lines.empty ());
  EXPECT_NEAR (lokvar_pv_module_temperature (20, 800, 9), 37.6, 1e-12);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_WARNING, "installation type '9' not available."));
  EXPECT_NEAR (lokvar_pv_module_temperature (20, 800, -1), 37.6, 1e-12);
}

// A silicon cell: n1 n2 Vt Iph I01 I02 Rs Rp.
struct Cell {
  double n1 = 1, n2 = 2, vt = 0.025693, iph = 8, i01 = 1e-10, i02 = 1e-6, rs = 0.005, rp = 20;

  double
  f (double U, double I) const
  {
    double s = U + rs * I;
    return iph - i01 * std::expm1 (s / (n1 * vt)) - i02 * std::expm1 (s / (n2 * vt)) - s / rp - I;
  }
};

TEST (Photovoltaics, NewtonSolvesTheModuleEquation)
{
  Cell m;
  for (double I : { 0.0, 2.0, 5.0, 7.5 })
    {
      double U = lokvar_pv_newton_U (0.7, I, 1e-12, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp);
      EXPECT_NEAR (m.f (U, I), 0, 1e-9) << I;
    }
  for (double U : { 0.0, 0.3, 0.55, 0.62 })
    {
      double I = lokvar_pv_newton_I (U, m.iph, 1e-12, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp);
      EXPECT_NEAR (m.f (U, I), 0, 1e-9) << U;
    }
  double voc = lokvar_pv_U_open_circuit (0.7, 1e-12, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp);
  EXPECT_NEAR (m.f (voc, 0), 0, 1e-9);
  double isc = lokvar_pv_I_short_circuit (m.iph, 1e-12, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp);
  EXPECT_NEAR (m.f (0, isc), 0, 1e-9);
  EXPECT_LT (isc, m.iph);
  // Tolerance 0 still ends (after the step limit) at the root.
  double voc0 = lokvar_pv_U_open_circuit (0.7, 0, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp);
  EXPECT_NEAR (voc0, voc, 1e-12);
}

TEST (Photovoltaics, IdealDiodeClosedForms)
{
  // One diode, no resistances: Voc = n Vt ln(Iph / I0 + 1), Isc = Iph,
  // and I(U) directly.
  double n = 1.3, vt = 0.0257, iph = 5, i0 = 1e-9;
  double voc = lokvar_pv_U_open_circuit (0.8, 1e-13, n, 2, vt, iph, i0, 0, 0, INFINITY);
  EXPECT_NEAR (voc, n * vt * std::log1p (iph / i0), 1e-10);
  EXPECT_DOUBLE_EQ (lokvar_pv_I_short_circuit (1, 1e-12, n, 2, vt, iph, i0, 0, 0, INFINITY), iph);
  // Without series resistance the current is explicit.
  double rp = 50;
  for (double U : { 0.1, 0.4, 0.6 })
    EXPECT_NEAR (lokvar_pv_newton_I (U, 3, 1e-12, n, 2, vt, iph, i0, 1e-7, 0, rp),
        iph - i0 * std::expm1 (U / (n * vt)) - 1e-7 * std::expm1 (U / (2 * vt)) - U / rp, 1e-9);
}

TEST (Photovoltaics, CharacteristicCurve)
{
  Cell m;
  GArray *us = NULL, *is = NULL;
  double umpp = -1, impp = -1;
  lokvar_pv_module_characteristic_curve (
      50, 0.7, 1e-12, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp, &us, &is, &umpp, &impp);
  ASSERT_NE (us, nullptr);
  ASSERT_NE (is, nullptr);
  ASSERT_EQ (us->len, 51u);
  ASSERT_EQ (is->len, 51u);
  double voc = lokvar_pv_U_open_circuit (0.7, 1e-12, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp);
  double isc = lokvar_pv_I_short_circuit (m.iph, 1e-12, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp);
  EXPECT_EQ (g_array_index (us, double, 0), 0.0);
  EXPECT_NEAR (g_array_index (is, double, 0), isc, 1e-12);
  EXPECT_NEAR (g_array_index (us, double, 50), voc, 1e-15);
  EXPECT_EQ (g_array_index (is, double, 50), 0.0);
  double best = 0;
  for (guint k = 0; k < us->len; k++)
    {
      double u = g_array_index (us, double, k), i = g_array_index (is, double, k);
      if (k > 0)
        {
          EXPECT_GT (u, g_array_index (us, double, k - 1));
          EXPECT_LT (i, g_array_index (is, double, k - 1));
        }
      if (k + 1 < us->len)
        {
          EXPECT_NEAR (m.f (u, i), 0, 1e-9);
        }
      best = std::fmax (best, u * i);
    }
  EXPECT_DOUBLE_EQ (umpp * impp, best);
  // A silicon cell's maximum power point lies near 80 % of Voc.
  EXPECT_GT (umpp, 0.7 * voc);
  EXPECT_LT (umpp, 0.9 * voc);
  g_array_unref (us);
  g_array_unref (is);

  // One point: the short-circuit entry and the open-circuit entry.
  lokvar_pv_module_characteristic_curve (
      1, 0.7, 1e-12, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp, &us, &is, &umpp, &impp);
  ASSERT_EQ (us->len, 2u);
  EXPECT_EQ (umpp, 0.0);
  EXPECT_EQ (impp, 0.0);
  g_array_unref (us);
  g_array_unref (is);

  LogCapture log ("Lokvar", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION));
  us = is = reinterpret_cast<GArray *> (&m);
  lokvar_pv_module_characteristic_curve (
      0, 0.7, 1e-12, m.n1, m.n2, m.vt, m.iph, m.i01, m.i02, m.rs, m.rp, &us, &is, &umpp, &impp);
  EXPECT_TRUE (log.has (G_LOG_LEVEL_CRITICAL, "points > 0"));
  EXPECT_EQ (us, nullptr);
  EXPECT_EQ (is, nullptr);
}

} // namespace
