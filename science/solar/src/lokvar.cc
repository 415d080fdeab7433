// Solar radiation and photovoltaic models.
#include <xezephyl/lokvar.h>

#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;

double
rad (double degrees)
{
  return degrees * pi / 180.0;
}

double
deg (double radians)
{
  return radians * 180.0 / pi;
}

double
sin_deg (double degrees)
{
  return std::sin (rad (degrees));
}

double
cos_deg (double degrees)
{
  return std::cos (rad (degrees));
}

// acos in degrees of a cosine that rounding may have pushed just past +-1.
double
acos_deg (double cosine)
{
  // std::acos returns NaN outside [-1, 1], and that NaN would spread into the irradiances built on
  // the angle. CLAMP lets a NaN argument through unchanged.
  return deg (std::acos (CLAMP (cosine, -1.0, 1.0)));
}

// The sun's zenith angle in radians.
double
zenith (double sun_height)
{
  // The result is in radians because the fitted constants that use it (1.041 in the clearness, the
  // Perez tables) go with radians, while the angles passed between functions are in degrees. A
  // height of 30 gives about 1.047.
  return (90.0 - sun_height) * pi / 180.0;
}

// The bin of the sky clearness for the luminance coefficients: 1 to 8, bins
// closed above ([1, 1.065], (1.065, 1.23], ...), 0 below 1.
int
clearness_bin (double epsilon)
{
  static const double upper[] = { 1.065, 1.23, 1.5, 1.95, 2.8, 4.5, 6.2 };
  // Written as a negation so that a NaN clearness also lands in bin 0 instead of falling through
  // to bin 8.
  if (!(epsilon >= 1.0))
    return 0;
  // The first upper bound not below epsilon decides: 1.065 gives bin 1, 1.911 gives bin 4, and a
  // value above 6.2, infinity included, leaves the loop for bin 8.
  for (int i = 0; i < 7; i++)
    if (epsilon <= upper[i])
      return i + 1;
  return 8;
}

// The module equation f(U, I) and its exponential terms.
struct Module {
  // Module is filled by position in braces, so this order must stay in step with the initialisers
  // in lokvar_pv_newton_U and lokvar_pv_newton_I; being all doubles, swapped fields would still
  // compile.
  double n1, n2, vt, iph, i01, i02, rs, rp;

  double
  e1 (double s) const
  {
    return std::exp (s / (n1 * vt));
  }
  double
  e2 (double s) const
  {
    return std::exp (s / (n2 * vt));
  }
  double
  f (double U, double I) const
  {
    // The diodes and the parallel resistance see the terminal voltage plus the drop over rs. The
    // balance of currents below is 0 for a pair (U, I) on the curve. rp is a divisor and must not
    // be 0; rs may be.
    double s = U + rs * I;
    return iph - i01 * (e1 (s) - 1) - i02 * (e2 (s) - 1) - s / rp - I;
  }
};

// One Newton step, then more while a step moves by at least the tolerance,
// 100000 further steps at most.
template <typename Step>
double
newton (double x, double tolerance, Step step)
{
  // The first step is taken whatever the tolerance. A NaN makes the loop condition false and is
  // returned at once. With a tolerance of 0 the loop goes on after x has settled, since 0 >= 0
  // holds, until the step limit. The caller gets the last value and no sign of whether the
  // tolerance or the limit ended the loop.
  double next = step (x);
  for (int i = 0; i < 100000 && std::sqrt ((next - x) * (next - x)) >= tolerance; i++)
    {
      x = next;
      next = step (x);
    }
  return next;
}

} // namespace

double
lokvar_tools_degrees_to_radians (double x)
{
  return rad (x);
}

double
lokvar_tools_radians_to_degrees (double x)
{
  return deg (x);
}

double
lokvar_tools_solarconstant (GDateTime *date)
{
  g_return_val_if_fail (date != NULL, 0.0);
  int n = g_date_time_get_day_of_year (date);
  int N = g_date_is_leap_year (g_date_time_get_year (date)) ? 366 : 365;
  // The day of the year as an angle, one turn per year, for the Fourier series below. Day 1 of a
  // 365-day year gives about 1415 W/m2, day 182 about 1321.
  double x = 2.0 * pi * n / N;
  return 1367.0
         * (1.00011 + 0.034221 * std::cos (x) + 0.00128 * std::sin (x) + 0.000719 * std::cos (2 * x)
             + 0.000077 * std::sin (2 * x));
}

double
lokvar_tools_airmass (double sun_height)
{
  // A height of 90 gives 1, 30 gives 2 and 1 gives about 57. The 0 returned outside the range
  // makes lokvar_sky_brightness 0 and drops the last term of the zenith luminance, so a sun below
  // the horizon does not produce negative values there.
  if (sun_height > 0.0 && sun_height <= 90.0)
    return 1.0 / sin_deg (sun_height);
  g_warning ("%s: sun_height is : %f .out of range", "lokvar_tools_airmass", sun_height);
  return 0.0;
}

double
lokvar_tools_angle_sun_skypoint (
    double sun_height, double sun_azimuth, double point_height, double point_azimuth)
{
  // Spherical law of cosines. With equal azimuths it reduces to the difference of the heights: 30
  // and 50 give 20 degrees.
  return acos_deg (
      cos_deg (sun_height) * cos_deg (point_height) * cos_deg (std::fabs (sun_azimuth - point_azimuth))
      + sin_deg (sun_height) * sin_deg (point_height));
}

double
lokvar_tools_angle_sunnormal_plainnormal (
    double sun_height, double sun_azimuth, double plane_tilt, double plane_azimuth)
{
  // The minus sign sets the azimuth convention: a plane of azimuth 0 is turned towards a sun at
  // azimuth 180. For a tilt of 30, plane azimuth 0 and the sun at height 60, azimuth 180, the
  // cosine is 0.75 + 0.25 = 1, so the angle is 0. Changing the sign turns the planes around for
  // both the direct and the diffuse transposition.
  return acos_deg (cos_deg (plane_tilt) * sin_deg (sun_height)
                   - sin_deg (plane_tilt) * cos_deg (sun_height) * cos_deg (sun_azimuth - plane_azimuth));
}

double
lokvar_tools_luminance_TO_irradiance (double x)
{
  return x * 0.009174311926605505;
}

void
lokvar_sky_sunpos_DIN5034 (double longitude, double latitude, int year, int month, int day, int hour,
    int minute, double second, const char *tz_identifier, double *sun_height, double *sun_azimuth)
{
  g_return_if_fail (sun_height != NULL);
  g_return_if_fail (sun_azimuth != NULL);

  // g_time_zone_new_identifier returns NULL for an identifier it cannot load, so an unknown name
  // ends in the warning rather than in a position computed for UTC.
  GTimeZone *tz = tz_identifier ? g_time_zone_new_identifier (tz_identifier) : NULL;
  if (!tz)
    {
      g_warning ("can not create timezone object for '%s'", tz_identifier ? tz_identifier : "(null)");
      return;
    }
  // NULL for values that form no date, such as 30 February. The time zone is still owned here, so
  // this exit has to release it too.
  GDateTime *dt = g_date_time_new (tz, year, month, day, hour, minute, second);
  if (!dt)
    {
      g_warning ("can not create datetime object.");
      g_time_zone_unref (tz);
      return;
    }
  int n = g_date_time_get_day_of_year (dt);
  int y = g_date_time_get_year (dt);
  // GLib gives the offset in microseconds with daylight saving time included, hence the division
  // by G_TIME_SPAN_HOUR below. For 14:00 at an offset of +2 h and longitude 13.4, t becomes 14 - 2
  // + 1 - 0.107 = 12.893.
  GTimeSpan offset = g_date_time_get_utc_offset (dt);
  double t = g_date_time_get_hour (dt) + g_date_time_get_minute (dt) / 60.0
             + g_date_time_get_seconds (dt) / 3600.0;
  g_date_time_unref (dt);
  g_time_zone_unref (tz);

  // The local clock to UTC+1 (offsets of part hours kept whole), then to
  // mean local time.
  t = t - offset / (double) G_TIME_SPAN_HOUR + 1.0 - (15.0 - longitude) * 4.0 / 60.0;
  int N = y % 4 == 0 ? 366 : 365;
  // The day angle in degrees, about one degree per day, with the time of day as the fraction.
  double J = n * 360.0 / N + t / 24.0;
  // The sun's declination in degrees, near 23.4 around the June solstice.
  double delta = 0.3948 - 23.2559 * cos_deg (J + 9.1) - 0.3915 * cos_deg (2 * J + 5.4)
                 - 0.1764 * cos_deg (3 * J + 26.0);
  // The equation of time in minutes, which is why it is divided by 60 before it is added to the
  // hours in t.
  double E = 0.0066 + 7.3525 * cos_deg (J + 85.9) + 9.9359 * cos_deg (2 * J + 108.9)
             + 0.3387 * cos_deg (3 * J + 105.2);
  double T = t + E / 60.0;
  // The hour angle, 15 degrees per hour from true noon and positive in the morning: T = 9 gives
  // 45. Its sign is lost in the cosine below, so the side of the sky has to be settled separately.
  double w = (12.0 - T) * 15.0;

  double sin_h = CLAMP (
      cos_deg (w) * cos_deg (latitude) * cos_deg (delta) + sin_deg (latitude) * sin_deg (delta), -1.0, 1.0);
  double h = deg (std::asin (sin_h));
  // With the sun in the zenith or the observer on a pole the azimuth has
  // no meaning: take the meridian.
  double denominator = cos_deg (h) * cos_deg (latitude);
  double cos_A = denominator != 0.0 ? (sin_h * sin_deg (latitude) - sin_deg (delta)) / denominator : -1.0;
  // A is the angle from south, 0 to 180, and does not tell east from west. An A of 45 becomes
  // azimuth 135 before true noon and 225 after it.
  double A = acos_deg (cos_A);
  *sun_height = h;
  // The sun is west of the meridian in the afternoon of the true local
  // day.  T leaves 0 to 24 hours where the zone is far from the longitude
  // (below -12 in the zones a day ahead of the sun, above 24 after the true
  // midnight), so the side follows the time of day, not T itself.
  double day_time = std::fmod (T, 24.0);
  // std::fmod keeps the sign of its first argument: T = -13 leaves -13, which becomes 11 here and
  // counts as morning.
  if (day_time < 0.0)
    day_time += 24.0;
  *sun_azimuth = day_time > 12.0 ? 180.0 + A : 180.0 - A;
}

void
lokvar_radiation_E_global_hor_TO_E_direct_hor_and_E_diffuse_hor (
    double I0, double sun_height, double E_global_hor, double *E_direct_hor, double *E_diffuse_hor)
{
  g_return_if_fail (E_direct_hor != NULL);
  g_return_if_fail (E_diffuse_hor != NULL);
  *E_direct_hor = 0.0;
  *E_diffuse_hor = 0.0;
  double G = E_global_hor;
  // Both outputs are already 0 at this point, so night values return a defined split.
  if (G <= 0.0)
    return;
  double sin_h = sin_deg (sun_height);
  // With the sun on or below the horizon (or no extraterrestrial
  // irradiance) the clearness index has no meaning: all light is diffuse,
  // as the first band gives for a sun below the horizon.
  double kt = sin_h * I0 > 0.0 ? G / (sin_h * I0) : 0.0;
  // The diffuse share falls as the clearness index kt rises, with a separate fit for each of three
  // bands; the limits keep it between 0.1 and 0.97 in the middle one. With I0 = 1367, height 30
  // and G = 350, kt is 0.512, the share 0.593, and the split about 207.5 diffuse and 142.5 direct.
  // The direct part is the remainder, so the two add up to G.
  double Dh;
  if (kt <= 0.3)
    Dh = MIN (G, (1.02 - 0.254 * kt + 0.0123 * sin_h) * G);
  else if (kt < 0.78)
    Dh = MAX (0.1 * G, MIN (0.97 * G, (1.4 - 1.749 * kt + 0.177 * sin_h) * G));
  else
    // A low sun can give a clearness index far above 1 (global light that
    // is mostly diffuse against a small extraterrestrial share); the
    // diffuse part is then capped at the whole, as in the first band, so
    // that the direct part never turns negative.
    Dh = MIN (G, MAX (0.1 * G, (0.486 * kt - 0.182 * sin_h) * G));
  *E_diffuse_hor = Dh;
  *E_direct_hor = G - Dh;
}

double
lokvar_radiation_E_direct_hor_TO_E_direct_tilt (
    double sun_height, double sun_azimuth, double E_direct_hor, double plane_tilt, double plane_azimuth)
{
  // This also keeps the division by the sine of the height below away from 0.
  if (sun_height <= 0.0 || E_direct_hor <= 0.0)
    return 0.0;
  double theta
      = lokvar_tools_angle_sunnormal_plainnormal (sun_height, sun_azimuth, plane_tilt, plane_azimuth);
  // Dividing by the sine turns the horizontal value into the beam's own strength, and the cosine
  // projects that onto the plane: 200 at height 30 is a beam of 400. At height 1 the factor is
  // about 57, so small errors in E_direct_hor grow strongly.
  double result = cos_deg (theta) * E_direct_hor / sin_deg (sun_height);
  return result < 0.0 ? 0.0 : result;
}

double
lokvar_radiation_E_refl_tilt (double albedo, double E_global_hor, double plane_tilt)
{
  // Half of (1 - cos tilt) is the share of the plane's view taken by the ground: 0 when it lies
  // flat, 0.5 when it is vertical. Albedo 0.2, 500 W/m2 and tilt 90 give 50.
  return albedo * E_global_hor * 0.5 * (1.0 - cos_deg (plane_tilt));
}

double
lokvar_radiation_E_diffuse_hor_TO_E_diffuse_tilt (double I0, double sun_height, double sun_azimuth,
    double E_direct_hor, double E_diffuse_hor, double plane_tilt, double plane_azimuth)
{
  // The brightness coefficients by clearness, bins closed below and open
  // above: f11 f12 f13 f21 f22 f23.
  static const double lower[] = { 1.0, 1.065, 1.23, 1.5, 1.95, 2.8, 4.5 };
  // These bins are closed on the other side from those of clearness_bin: a clearness of exactly
  // 1.065 takes the second row here but bin 1 there.
  static const double upper[] = { 1.065, 1.23, 1.5, 1.95, 2.8, 4.5, 6.2 };
  static const double f[8][6] = {
    { -0.008, 0.588, -0.062, -0.060, 0.072, -0.022 },
    { 0.130, 0.683, -0.151, -0.019, 0.066, -0.029 },
    { 0.330, 0.487, -0.221, 0.055, -0.064, -0.026 },
    { 0.568, 0.187, -0.295, 0.109, -0.152, -0.014 },
    { 0.873, -0.392, -0.362, 0.226, -0.462, 0.001 },
    { 1.132, -1.237, -0.412, 0.288, -0.823, 0.056 },
    { 1.060, -1.600, -0.359, 0.264, -1.127, 0.131 },
    { 0.678, -0.327, -0.250, 0.156, -1.377, 0.251 },
  };
  // Doubles as the marker for "no bin found", compared by address below. Its zeros make F1 and F2
  // 0, which leaves the uniform sky, Dh * (1 + cos tilt) / 2.
  static const double none[6] = { 0, 0, 0, 0, 0, 0 };

  double Dh = E_diffuse_hor;
  double epsilon = lokvar_sky_clearness (sun_height, E_direct_hor, Dh);
  double Delta = lokvar_sky_brightness (I0, sun_height, Dh);
  double Z = zenith (sun_height);

  const double *c = none;
  for (int i = 0; i < 7; i++)
    if (epsilon >= lower[i] && epsilon < upper[i])
      c = f[i];
  if (epsilon > 6.2)
    c = f[7];
  if (c == none)
    g_warning ("sky_clearness %5f out of range.", epsilon);

  double F1 = c[0] + c[1] * Delta + c[2] * Z;
  double F2 = c[3] + c[4] * Delta + c[5] * Z;
  double theta
      = lokvar_tools_angle_sunnormal_plainnormal (sun_height, sun_azimuth, plane_tilt, plane_azimuth);
  double a = MAX (0.0, cos_deg (theta));
  // The floor 0.087, about the sine of 5 degrees, bounds a / b near 11.5 when the sun is low.
  double b = MAX (0.087, sin_deg (sun_height));
  // The three terms are the uniform sky dome, the bright region around the sun and the band at the
  // horizon. For a flat plane a equals the sine of the height, so from about 5 degrees up a / b is
  // 1, the F1 parts cancel and the result is Dh itself; this is a handy check after a change.
  return Dh * ((1.0 - F1) * (1.0 + cos_deg (plane_tilt)) / 2.0 + F1 * a / b + F2 * sin_deg (plane_tilt));
}

double
lokvar_sky_brightness (double I0, double sun_height, double E_diffuse_hor)
{
  // I0 is a divisor and must not be 0. I0 = 1367, height 30 and 200 W/m2 diffuse give 2 * 200 /
  // 1367 = 0.293.
  return lokvar_tools_airmass (sun_height) * E_diffuse_hor / I0;
}

double
lokvar_sky_clearness (double sun_height, double E_direct_hor, double E_diffuse_hor)
{
  double Z = zenith (sun_height);
  // This term removes the dependence on the sun's height. At height 30, k is 1.195; with 200
  // direct and 200 diffuse the ratio is (200 + 400) / 200 = 3 and the clearness 4.195 / 2.195 =
  // 1.911. Without direct irradiance the quotient is exactly 1, the lowest value that
  // clearness_bin accepts.
  double k = 1.041 * Z * Z * Z;
  double Dh = E_diffuse_hor;
  // No direct irradiance: the sky is overcast whatever the sun's height.
  double ratio = E_direct_hor == 0.0 ? 1.0 : (Dh + E_direct_hor / sin_deg (sun_height)) / Dh;
  return (ratio + k) / (1.0 + k);
}

void
lokvar_sky_perez_parameter2 (double epsilon, double *a, double *c, double *cp, double *d)
{
  // One row per bin of clearness_bin, columns in the order a, c, cp, d. A clearness of 1.911 is
  // bin 4 and reads the row starting with 13.25.
  static const double table[8][4] = {
    { 40.86, 26.77, -29.59, -45.75 },
    { 26.58, 14.73, 58.46, -21.25 },
    { 19.34, 2.28, 100.00, 0.25 },
    { 13.25, -1.39, 124.79, 15.66 },
    { 14.47, -5.09, 160.09, 9.13 },
    { 19.76, -3.88, 154.61, -19.21 },
    { 28.39, -9.67, 151.58, -69.39 },
    { 42.91, -19.62, 130.80, -164.08 },
  };
  g_return_if_fail (a != NULL);
  g_return_if_fail (c != NULL);
  g_return_if_fail (cp != NULL);
  g_return_if_fail (d != NULL);
  int bin = clearness_bin (epsilon);
  if (bin == 0)
    {
      // A clearness below 1 lies outside the model: no luminance.
      g_warning ("sky_clearness %5f out of range.", epsilon);
      *a = *c = *cp = *d = 0.0;
      return;
    }
  *a = table[bin - 1][0];
  *c = table[bin - 1][1];
  *cp = table[bin - 1][2];
  *d = table[bin - 1][3];
}

double
lokvar_sky_zenith_luminance (double I0, double sun_height, double E_direct_hor, double E_diffuse_hor)
{
  double Dh = E_diffuse_hor;
  double epsilon = lokvar_sky_clearness (sun_height, E_direct_hor, Dh);
  double a, c, cp, d;
  lokvar_sky_perez_parameter2 (epsilon, &a, &c, &cp, &d);
  double Z = zenith (sun_height);
  // The factor of d is the sky brightness, written out. With I0 = 1367, height 30 and 200 each of
  // direct and diffuse, the sum is 13.25 - 0.695 + 5.393 + 4.582 = 22.53, and the luminance about
  // 4506 cd/m2.
  return (a + c * std::cos (Z) + cp * std::exp (-3.0 * Z) + d * lokvar_tools_airmass (sun_height) * Dh / I0)
         * Dh;
}

void
lokvar_sky_perez_parameter3 (
    double sun_height, double epsilon, double delta, double *a, double *b, double *c, double *d, double *e)
{
  // Per bin: a1..a4, b1..b4, c1..c4, d1..d4, e1..e4.
  static const double table[8][5][4] = {
    { { 1.3525, -0.2576, -0.269, -1.4366 }, { -0.767, 0.0007, 1.2734, -0.1233 }, { 2.8, 0.6004, 1.2375, 1 },
        { 1.8734, 0.6297, 0.9738, 0.2809 }, { 0.0356, -0.1246, -0.5718, 0.9938 } },
    { { -1.2219, -0.773, 1.4148, 1.1016 }, { -0.2054, 0.0367, -3.9128, 0.9156 },
        { 6.975, 0.1774, 6.4477, -0.1239 }, { -1.5798, -0.5081, -1.7812, 0.108 },
        { 0.2624, 0.0672, -0.219, -0.4285 } },
    { { -1.1, -0.2515, 0.8952, 0.0156 }, { -0.2054, 0.0367, -3.9128, 0.9156 },
        { 24.7219, -13.0812, -37.7, 34.8438 }, { -5, 1.5218, 3.9229, -2.6204 },
        { -0.0156, 0.1597, 0.4199, -0.5562 } },
    { { -0.5484, -0.6654, -0.2672, 0.7117 }, { 0.7234, -0.6219, -5.6812, 2.6297 },
        { 33.3389, -18.3, -62.25, 52.0781 }, { -3.5, 0.0016, 1.1477, 0.1062 },
        { 0.4659, -0.3296, -0.0876, -0.0329 } },
    { { -0.6, -0.3566, -2.5, 2.325 }, { 0.2937, 0.0496, -5.6812, 1.8415 }, { 21, -4.7656, -21.5906, 7.2492 },
        { -3.5, -0.1554, 1.4062, 0.3988 }, { 0.0032, 0.0766, -0.0656, -0.1294 } },
    { { -1.0156, -0.367, 1.0078, 1.4051 }, { 0.2875, -0.5328, -3.85, 3.375 },
        { 14, -0.9999, -7.1406, 7.5469 }, { -3.4, -0.1078, -1.075, 1.5702 },
        { -0.0672, 0.4016, 0.3017, -0.4844 } },
    { { -1, 0.0211, 0.5025, -0.5119 }, { -0.3, 0.1922, 0.7023, -1.6317 }, { 19, -5, 1.2438, -1.9094 },
        { -4, 0.025, 0.3844, 0.2656 }, { 1.0468, -0.3788, -2.4517, 1.4656 } },
    { { -1.05, 0.0289, 0.426, 0.359 }, { -0.325, 0.1156, 0.7781, 0.0025 },
        { 31.0625, -14.5, -46.1148, 55.375 }, { -7.2312, 0.405, 13.35, 0.6234 },
        { 1.5, -0.6426, 1.8564, 0.5636 } },
  };
  static const double none[5][4] = {};
  g_return_if_fail (a != NULL);
  g_return_if_fail (b != NULL);
  g_return_if_fail (c != NULL);
  g_return_if_fail (d != NULL);
  g_return_if_fail (e != NULL);

  int bin = clearness_bin (epsilon);
  const double (*k)[4] = bin == 0 ? none : table[bin - 1];
  double Z = zenith (sun_height);
  double out[5];
  // The general form is linear in Z and in delta. For bin 4, Z = 1.047 and delta = 0.293, the
  // first parameter is -1.245 + 0.293 * 0.478, about -1.105.
  for (int i = 0; i < 5; i++)
    out[i] = k[i][0] + k[i][1] * Z + delta * (k[i][2] + k[i][3] * Z);
  // In the lowest bin c and d follow exponential forms, which replace the linear values just
  // computed. At delta = 0 and clearness 1 they give c = 1 - 1 = 0 and d = 0.9738 - 1 = -0.0262.
  if (bin <= 1)
    {
      out[2] = std::exp (delta * std::pow (k[2][0] + k[2][1] * Z, k[2][2])) - k[2][3];
      out[3] = k[3][2] - std::exp (delta * (k[3][0] + k[3][1] * Z)) + k[3][3] * delta;
    }
  *a = out[0];
  *b = out[1];
  *c = out[2];
  *d = out[3];
  *e = out[4];
}

double
lokvar_sky_point_luminance (double sun_height, double sun_azimuth, double zenith_luminance,
    double point_height, double point_azimuth, double delta, double epsilon)
{
  double a, b, c, d, e;
  // Here epsilon comes before delta, the reverse of this function's own parameter order; both are
  // doubles, so the compiler would not notice a swap.
  lokvar_sky_perez_parameter3 (sun_height, epsilon, delta, &a, &b, &c, &d, &e);
  // Back to radians, because d was fitted to the angle in radians, as in exp (d * Z) below.
  double chi = rad (lokvar_tools_angle_sun_skypoint (sun_height, sun_azimuth, point_height, point_azimuth));
  double Z = zenith (sun_height);
  double cos_chi = std::cos (chi);
  double cos_Z = std::cos (Z);
  // The distribution at the point divided by the same distribution at the zenith. For a point at
  // height 90, chi equals Z and the sine is 1, so the ratio is 1 and the zenith luminance comes
  // back.
  return zenith_luminance
         * ((1.0 + a * std::exp (b / sin_deg (point_height)))
             * (1.0 + c * std::exp (d * chi) + e * cos_chi * cos_chi))
         / ((1.0 + a * std::exp (b)) * (1.0 + c * std::exp (d * Z) + e * cos_Z * cos_Z));
}

double
lokvar_sky_luminance_to_radiance (double x)
{
  return x * 0.007974481658692184;
}

double
lokvar_pv_current_short_circuit_dep_temp (
    double value_stc, double coefficient, double temperature, double irradiance)
{
  // 8 A with a coefficient of 0.0005 at 45 °C and 800 W/m2 gives 8 * 0.8 * 1.01 = 6.464 A. A
  // coefficient quoted in percent has to be divided by 100 first.
  return value_stc * (irradiance / 1000.0) * (1.0 + coefficient * (temperature - 25.0));
}

double
lokvar_pv_voltage_open_circuit_dep_temp (
    double value_stc, double coefficient, double temperature, double irradiance)
{
  return lokvar_pv_current_short_circuit_dep_temp (value_stc, coefficient, temperature, irradiance);
}

double
lokvar_pv_power_dep_temp (double value_stc, double coefficient, double temperature, double irradiance)
{
  return lokvar_pv_current_short_circuit_dep_temp (value_stc, coefficient, temperature, irradiance);
}

double
lokvar_pv_module_temperature (double ambient_temperature, double irradiance, int installation_type)
{
  // Temperature rise over the air at 1000 W/m2, indexed by installation type. Type 3 at 20 °C and
  // 800 W/m2 gives 20 + 25.6 = 45.6 °C.
  static const double k[] = { 22, 28, 29, 32, 35, 39, 43, 55 };
  double factor;
  if (installation_type >= 0 && installation_type < 8)
    factor = k[installation_type];
  else
    {
      g_warning ("installation type '%i' not available.", installation_type);
      factor = k[0];
    }
  return ambient_temperature + factor * irradiance / 1000.0;
}

double
lokvar_pv_newton_U (double U, double I, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp)
{
  Module m{ n1, n2, vt, iph, i01, i02, rs, rp };
  return newton (U, tolerance, [&] (double u) {
    double s = u + rs * I;
    double g = m.f (u, I);
    // The derivative of f by U at fixed I, negative for positive parameters, so the division is
    // defined. The first guess matters: from U = 0 with I = 0, iph = 8, rp = 300 and tiny
    // saturation currents, the first step jumps to about 2400 V, where the exponentials can
    // overflow and the result turn into NaN. Start near the expected voltage.
    double dg = -i01 * m.e1 (s) / (n1 * vt) - i02 * m.e2 (s) / (n2 * vt) - 1.0 / rp;
    return u - g / dg;
  });
}

double
lokvar_pv_newton_I (double U, double I, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp)
{
  Module m{ n1, n2, vt, iph, i01, i02, rs, rp };
  return newton (I, tolerance, [&] (double i) {
    double s = U + rs * i;
    double g = m.f (U, i);
    double dg = -i01 * rs * m.e1 (s) / (n1 * vt) - i02 * rs * m.e2 (s) / (n2 * vt) - rs / rp - 1.0;
    return i - g / dg;
  });
}

double
lokvar_pv_U_open_circuit (double U, double tolerance, double n1, double n2, double vt, double iph, double i01,
    double i02, double rs, double rp)
{
  // With no current there is no drop over rs, so rs does not affect the result.
  return lokvar_pv_newton_U (U, 0.0, tolerance, n1, n2, vt, iph, i01, i02, rs, rp);
}

double
lokvar_pv_I_short_circuit (double I, double tolerance, double n1, double n2, double vt, double iph,
    double i01, double i02, double rs, double rp)
{
  return lokvar_pv_newton_I (0.0, I, tolerance, n1, n2, vt, iph, i01, i02, rs, rp);
}

void
lokvar_pv_module_characteristic_curve (int points, double U, double tolerance, double n1, double n2,
    double vt, double iph, double i01, double i02, double rs, double rp, GArray **U_values, GArray **I_values,
    double *U_mpp, double *I_mpp)
{
  g_return_if_fail (U_values != NULL);
  g_return_if_fail (I_values != NULL);
  g_return_if_fail (U_mpp != NULL);
  g_return_if_fail (I_mpp != NULL);
  *U_values = NULL;
  *I_values = NULL;
  *U_mpp = 0.0;
  *I_mpp = 0.0;
  // Checked after the outputs are cleared, so a caller passing 0 points finds NULL arrays and a
  // zero maximum power point.
  g_return_if_fail (points > 0);

  GArray *us = g_array_new (FALSE, FALSE, sizeof (double));
  GArray *is = g_array_new (FALSE, FALSE, sizeof (double));
  // The same tolerance serves here in volts and in the loop below in amperes.
  double voc = lokvar_pv_U_open_circuit (U, tolerance, n1, n2, vt, iph, i01, i02, rs, rp);
  double step = voc / points;
  double best = 0.0;
  // U = k step for k = 0 .. points - 1: the last step would be the
  // open-circuit voltage itself, give or take a rounding.
  for (int k = 0; k < points; k++)
    {
      double u = k * step;
      // Also true when voc is NaN, 0 or negative; the curve then holds just the closing entry and
      // the maximum power point stays 0.
      if (!(u < voc))
        break;
      double i = lokvar_pv_newton_I (u, iph, tolerance, n1, n2, vt, iph, i01, i02, rs, rp);
      // The maximum is picked from the sampled points without interpolation, so its voltage is
      // resolved to one step: 0.4 V for 40 V in 100 points.
      if (u * i > best)
        {
          best = u * i;
          *U_mpp = u;
          *I_mpp = i;
        }
      g_array_append_val (us, u);
      g_array_append_val (is, i);
    }
  // g_array_append_val takes the address of its argument, so the 0 needs a variable. For a voc of
  // 40 and 4 points the voltages are 0, 10, 20, 30 and 40, one more entry than points.
  double zero = 0.0;
  g_array_append_val (us, voc);
  g_array_append_val (is, zero);
  *U_values = us;
  *I_values = is;
}
