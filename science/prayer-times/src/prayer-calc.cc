// Prayer times from the sun ephemeris: hour angles of the twilight and Asr
// altitudes, extreme-latitude methods, intervals, offsets and rounding.
#include <xeumber/lopim-prayer-calc.h>
#include <xeumber/lopim-prayer.h>

#include "astro-private.h"

#include <cmath>

namespace {

enum {
  FAJR,
  SHUROOQ,
  DHUHR,
  ASR,
  MAGHRIB,
  ISHAA,
  IMSAAK,
  NEXT_FAJR,
};

// The hours between the transit and the moment the sun's centre is
// @angle degrees below the horizon, or NO_TIME.
double
twilight_hours (double angle, double lat, double delta)
{
  double phi = lat * DEG;
  double x
      = (-std::sin (angle * DEG) - std::sin (phi) * std::sin (delta)) / (std::cos (phi) * std::cos (delta));
  if (!(x >= -1 && x <= 1))
    return NO_TIME;
  return std::acos (x) / DEG / 15;
}

// The hours between the transit and the moment an object's shadow is
// @mathhab times its length plus its shadow at noon, or NO_TIME.  The
// noon shadow depends on the sun's zenith distance at the transit, the
// distance between the latitude and the declination on either side.
double
asr_hours (int mathhab, double lat, double delta)
{
  double phi = lat * DEG;
  double zenith = std::fabs (phi - delta);
  if (zenith >= G_PI / 2)
    return NO_TIME;
  double a = std::atan (1 / (mathhab + std::tan (zenith)));
  double x = (std::sin (a) - std::sin (phi) * std::sin (delta)) / (std::cos (phi) * std::cos (delta));
  if (!(x >= -1 && x <= 1))
    return NO_TIME;
  return std::acos (x) / DEG / 15;
}

double
before (double base, double hours)
{
  return base == NO_TIME || hours == NO_TIME ? NO_TIME : base - hours;
}

double
after (double base, double hours)
{
  return base == NO_TIME || hours == NO_TIME ? NO_TIME : base + hours;
}

struct Day {
  double t[6];
  int flag[6];
};

// The six raw times of the day of @top at @loc, with the latitude @lat
// for rising, setting and the hour angles.
void
raw_times (const GeoPosition *loc, const PrayerSettings *conf, double lat, const SunEphemeris *top, double *t)
{
  GeoPosition at = *loc;
  at.degreeLat = lat;
  double delta = top->dec[1] * DEG;
  double transit = getTransit (loc->degreeLong, top);
  t[FAJR] = before (transit, twilight_hours (conf->fajrAng, lat, delta));
  t[SHUROOQ] = getSunrise (&at, top);
  t[DHUHR] = transit;
  t[ASR] = after (transit, asr_hours (conf->mathhab, lat, delta));
  t[MAGHRIB] = getSunset (&at, top);
  t[ISHAA] = after (transit, twilight_hours (conf->ishaaAng, lat, delta));
}

// The nearest day (backward first) on which both twilight angles are
// reached, searched on private copies of the cache; false when there is
// none within @last_day days either way.
bool
nearest_good_day (const GeoPosition *loc, const PrayerSettings *conf, int last_day, double jd, double *t)
{
  SunEphemeris back = astroCache, ahead = astroCache, top;
  for (int i = 0; i <= last_day; i++)
    for (int dir = 0; dir < 2; dir++)
      {
        double day = dir == 0 ? jd - i : jd + i;
        getAstroValuesByDay (day, loc, dir == 0 ? &back : &ahead, &top);
        double delta = top.dec[1] * DEG;
        if (twilight_hours (conf->fajrAng, loc->degreeLat, delta) != NO_TIME
            && twilight_hours (conf->ishaaAng, loc->degreeLat, delta) != NO_TIME)
          {
            raw_times (loc, conf, loc->degreeLat, &top, t);
            return true;
          }
      }
  return false;
}

void
take (Day &day, const double *from, int index)
{
  day.t[index] = from[index];
  day.flag[index] = 1;
}

// Fajr and Ishaa placed around the night from sunrise and sunset; nothing
// can be placed when the sun does not rise or set.
void
night_portion (Day &day, int method, bool only_missing, const PrayerSettings *conf)
{
  double rise = day.t[SHUROOQ], set = day.t[MAGHRIB];
  if (rise == NO_TIME || set == NO_TIME)
    return;
  double fajr, ishaa;
  switch (method)
    {
    case SEVEN_NIGHT_ALWAYS:
      case SEVEN_NIGHT_INVALID: {
        double p = (24 - (set - rise)) / 7;
        fajr = rise - p;
        ishaa = set + p;
        break;
      }
    case SEVEN_DAY_ALWAYS:
      case SEVEN_DAY_INVALID: {
        double p = (set - rise) / 7;
        fajr = rise - p;
        ishaa = set + p;
        break;
      }
    case HALF_ALWAYS:
      case HALF_INVALID: {
        // The middle of the night between sunset and the next sunrise.
        double p = (24 + set + rise) / 2;
        fajr = p - conf->fajrInv / 60.0;
        ishaa = p + conf->ishaaInv / 60.0;
        break;
      }
    case MIN_ALWAYS:
      fajr = rise;
      ishaa = set;
      break;
    default: // MIN_INVALID: whole hours of the intervals
      fajr = rise - std::trunc (conf->fajrInv / 60.0);
      ishaa = set + std::trunc (conf->ishaaInv / 60.0);
      break;
    }
  if (!only_missing || day.t[FAJR] == NO_TIME)
    {
      day.t[FAJR] = fajr;
      day.flag[FAJR] = 1;
    }
  if (!only_missing || day.t[ISHAA] == NO_TIME)
    {
      day.t[ISHAA] = ishaa;
      day.flag[ISHAA] = 1;
    }
}

void
apply_extreme (Day &day, const GeoPosition *loc, const PrayerSettings *conf, int last_day, double jd,
    const SunEphemeris *top)
{
  bool invalid = false;
  for (double v : day.t)
    invalid = invalid || v == NO_TIME;
  bool fajr_missing = day.t[FAJR] == NO_TIME;
  bool ishaa_missing = day.t[ISHAA] == NO_TIME;
  // The nearest latitude is a distance from the equator on the place's
  // own side: south of it, the one given for the north would swap summer
  // and winter.
  const double nearest = std::copysign (std::fabs (conf->nearestLat), loc->degreeLat);
  double other[6];
  switch (conf->extreme)
    {
    case LAT_ALL:
      raw_times (loc, conf, nearest, top, other);
      for (int i = 0; i < 6; i++)
        if (i != DHUHR)
          day.t[i] = other[i];
      for (int &f : day.flag)
        f = 1;
      break;
    case LAT_ALWAYS:
      raw_times (loc, conf, nearest, top, other);
      take (day, other, FAJR);
      take (day, other, ISHAA);
      break;
    case LAT_INVALID:
      if (!invalid)
        break;
      raw_times (loc, conf, nearest, top, other);
      if (fajr_missing)
        take (day, other, FAJR);
      if (ishaa_missing)
        take (day, other, ISHAA);
      break;
    case GOOD_ALL:
      if (nearest_good_day (loc, conf, last_day, jd, other))
        for (int i = 0; i < 6; i++)
          take (day, other, i);
      break;
    case GOOD_INVALID:
      if (invalid && (fajr_missing || ishaa_missing) && nearest_good_day (loc, conf, last_day, jd, other))
        {
          if (fajr_missing)
            take (day, other, FAJR);
          if (ishaa_missing)
            take (day, other, ISHAA);
        }
      break;
    case GOOD_INVALID_SAME:
      if ((fajr_missing || ishaa_missing) && nearest_good_day (loc, conf, last_day, jd, other))
        {
          take (day, other, FAJR);
          take (day, other, ISHAA);
        }
      break;
    case SEVEN_NIGHT_ALWAYS:
    case SEVEN_DAY_ALWAYS:
    case HALF_ALWAYS:
    case MIN_ALWAYS:
      night_portion (day, conf->extreme, false, conf);
      break;
    case SEVEN_NIGHT_INVALID:
    case SEVEN_DAY_INVALID:
    case HALF_INVALID:
      if (invalid)
        night_portion (day, conf->extreme, true, conf);
      break;
    case MIN_INVALID:
      night_portion (day, conf->extreme, true, conf);
      break;
    default:
      break;
    }
}

// Converts raw hours @v of prayer @index into a clock time.
void
clock_time (double v, int index, const PrayerSettings *conf, int dst, PrayerTime *out)
{
  if (v == NO_TIME)
    {
      out->hour = 99;
      out->minute = 99;
      out->second = 0;
      return;
    }
  if (conf->offset != 0)
    v += conf->offList[index < 6 ? index : 0] / 60;
  while (v < 0)
    v += 24;
  double minutes = 60 * (v - std::trunc (v));
  double seconds = 60 * (minutes - std::trunc (minutes));
  switch (conf->round)
    {
    case NORMAL:
      if (seconds >= 30)
        v += 1.0 / 60;
      minutes = 60 * (v - std::trunc (v));
      seconds = 0;
      break;
    case SPECIAL:
    case AGGRESSIVE:
      if (index == SHUROOQ || index == IMSAAK)
        {
          seconds = 0;
          break;
        }
      if (seconds >= (conf->round == SPECIAL ? 30 : 1))
        v += 1.0 / 60;
      minutes = 60 * (v - std::trunc (v));
      seconds = 0;
      break;
    default:
      break;
    }
  double hour = v + dst;
  if (hour >= 24)
    hour = std::fmod (hour, 24);
  out->hour = (int) hour;
  out->minute = (int) minutes;
  out->second = (int) seconds;
}

// The day's times for Julian day @jd into @out: all six for @index 0, or
// the Fajr of the day alone, converted as prayer @index (Imsaak or next
// day's Fajr).
void
day_prayer_hours (
    const GeoPosition *loc, const PrayerSettings *conf, int last_day, double jd, PrayerTime *out, int index)
{
  SunEphemeris top;
  getAstroValuesByDay (jd, loc, &astroCache, &top);
  Day day = {};
  raw_times (loc, conf, loc->degreeLat, &top, day.t);
  apply_extreme (day, loc, conf, last_day, jd, &top);

  // The half-night and minimum methods place Fajr and Ishaa with the
  // intervals themselves.  The two that only stand in for a time that does
  // not occur leave the other times to the intervals as usual: a fixed
  // Ishaa interval with an angle of 0 would otherwise put Ishaa at the
  // sun's setting on every ordinary day.
  const bool own_intervals
      = conf->extreme == HALF_ALWAYS || conf->extreme == HALF_INVALID || conf->extreme == MIN_INVALID;
  const bool always = conf->extreme == HALF_ALWAYS;
  if (conf->fajrInv != 0 && !(own_intervals && (always || day.flag[FAJR])))
    day.t[FAJR] = before (day.t[SHUROOQ], conf->fajrInv / 60.0);
  if (conf->ishaaInv != 0 && !(own_intervals && (always || day.flag[ISHAA])))
    day.t[ISHAA] = after (day.t[MAGHRIB], conf->ishaaInv / 60.0);

  if (index == IMSAAK || index == NEXT_FAJR)
    {
      clock_time (day.t[FAJR], index, conf, loc->dst, &out[0]);
      out[0].isExtreme = day.flag[FAJR];
      return;
    }
  for (int i = 0; i < 6; i++)
    {
      clock_time (day.t[i], i, conf, loc->dst, &out[i]);
      out[i].isExtreme = day.flag[i];
    }
}

int
last_day_of (int year)
{
  return getDayofYear (year, 12, 31);
}

} // namespace

void
getPrayerTimes (const GeoPosition *loc, const PrayerSettings *conf, const CivilDate *date, PrayerTime *pt)
{
  g_return_if_fail (loc != NULL);
  g_return_if_fail (conf != NULL);
  g_return_if_fail (date != NULL);
  g_return_if_fail (pt != NULL);
  day_prayer_hours (loc, conf, last_day_of (date->year), getJulianDay (date, loc->gmtDiff), pt, 0);
}

void
getImsaak (const GeoPosition *loc, const PrayerSettings *conf, const CivilDate *date, PrayerTime *pt)
{
  g_return_if_fail (loc != NULL);
  g_return_if_fail (conf != NULL);
  g_return_if_fail (date != NULL);
  g_return_if_fail (pt != NULL);
  int last_day = last_day_of (date->year);
  double jd = getJulianDay (date, loc->gmtDiff);
  PrayerSettings tmp = *conf;
  if (tmp.fajrInv != 0)
    tmp.fajrInv += tmp.imsaakInv != 0 ? tmp.imsaakInv : 10;
  else if (tmp.imsaakInv != 0)
    {
      tmp.offset = 1;
      tmp.offList[0] -= tmp.imsaakInv;
    }
  else
    tmp.fajrAng += tmp.imsaakAng;
  day_prayer_hours (loc, &tmp, last_day, jd, pt, IMSAAK);
  if (pt->isExtreme)
    {
      tmp = *conf;
      tmp.offset = 1;
      tmp.offList[0] -= tmp.imsaakInv != 0 ? tmp.imsaakInv : 10;
      day_prayer_hours (loc, &tmp, last_day, jd, pt, IMSAAK);
    }
}

void
getNextDayImsaak (const GeoPosition *loc, const PrayerSettings *conf, const CivilDate *date, PrayerTime *pt)
{
  g_return_if_fail (date != NULL);
  CivilDate next = *date;
  next.day++;
  getImsaak (loc, conf, &next, pt);
}

void
getNextDayFajr (const GeoPosition *loc, const PrayerSettings *conf, const CivilDate *date, PrayerTime *pt)
{
  g_return_if_fail (loc != NULL);
  g_return_if_fail (conf != NULL);
  g_return_if_fail (date != NULL);
  g_return_if_fail (pt != NULL);
  day_prayer_hours (
      loc, conf, last_day_of (date->year), getJulianDay (date, loc->gmtDiff) + 1, pt, NEXT_FAJR);
}

void
getMethod (int n, PrayerSettings *conf)
{
  g_return_if_fail (conf != NULL);
  conf->fajrInv = 0;
  conf->ishaaInv = 0;
  conf->imsaakInv = 0;
  conf->nearestLat = 48.5;
  conf->mathhab = 1;
  conf->round = SPECIAL;
  conf->imsaakAng = 1.5;
  conf->extreme = GOOD_INVALID;
  conf->offset = 0;
  for (double &o : conf->offList)
    o = 0;
  switch (n)
    {
    case 0:
      conf->fajrAng = 0;
      conf->ishaaAng = 0;
      break;
    case 1:
      conf->fajrAng = 20;
      conf->ishaaAng = 18;
      break;
    case 2:
      conf->fajrAng = 18;
      conf->ishaaAng = 18;
      break;
    case 3:
      conf->fajrAng = 18;
      conf->ishaaAng = 18;
      conf->mathhab = 2;
      break;
    case 4:
      conf->fajrAng = 15;
      conf->ishaaAng = 15;
      break;
    case 5:
      conf->fajrAng = 18;
      conf->ishaaAng = 17;
      break;
    case 6:
      conf->fajrAng = 19;
      conf->ishaaAng = 0;
      conf->ishaaInv = 90;
      break;
    case 7:
      conf->fajrAng = 19.5;
      conf->ishaaAng = 0;
      conf->ishaaInv = 90;
      break;
    case 8:
      conf->fajrAng = 19.5;
      conf->ishaaAng = 17.5;
      break;
    default:
      break;
    }
}

double
getNorthQibla (const GeoPosition *loc)
{
  g_return_val_if_fail (loc != NULL, 0);
  double lon = loc->degreeLong * DEG;
  double lat = loc->degreeLat * DEG;
  double d = lon - 0.6950482799681125;
  return std::atan2 (std::sin (d), 0.39236557181706283 * std::cos (lat) - std::cos (d) * std::sin (lat))
         / DEG;
}

double
dms2Decimal (int deg, int min, double sec, char dir)
{
  double sum = deg + min / 60.0 + sec / 3600.0;
  if (dir == 'S' || dir == 'W' || dir == 's' || dir == 'w')
    return -sum;
  return sum;
}

void
decimal2Dms (double decimal, int *deg, int *min, double *sec)
{
  g_return_if_fail (deg != NULL);
  g_return_if_fail (min != NULL);
  g_return_if_fail (sec != NULL);
  double whole;
  double frac = std::modf (decimal, &whole);
  double minutes;
  double rest = std::modf (frac * 60, &minutes);
  *deg = (int) whole;
  *min = (int) minutes;
  *sec = rest * 60;
}

int
getDayofYear (int year, int month, int day)
{
  static const short lengths[2][13] = {
    { 0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
    { 0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
  };
  g_return_val_if_fail (month >= 1 && month <= 12, 0);
  int leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int n = day;
  for (int i = 1; i < month; i++)
    n += lengths[leap][i];
  return n;
}
