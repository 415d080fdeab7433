/* Prayer-time computation: the five daily prayers with Shurooq, Imsaak,
 * the next day's Fajr and the Qibla direction for a place and a Gregorian
 * date, under a calculation method, an extreme-latitude method, fixed
 * intervals, per-prayer offsets, rounding and daylight saving time.
 *
 * Results go to caller-owned records.  Hours are local standard time.  A
 * time that does not occur that day is hour 99, minute 99, second 0.  The
 * computations share the ephemeris cache astroCache (see lopim-astro.h):
 * callers serialise them. */
#ifndef XEUMBER_LOPIM_PRAYER_CALC_H
#define XEUMBER_LOPIM_PRAYER_CALC_H

#include <xeumber/lopim-astro.h>

G_BEGIN_DECLS

/* A calculation method. */
typedef struct {
  double fajrAng;    /* sun depression for Fajr */
  double ishaaAng;   /* sun depression for Ishaa */
  double imsaakAng;  /* extra depression of Imsaak beyond Fajr */
  int fajrInv;       /* minutes from Fajr to Shurooq, 0 if unused */
  int ishaaInv;      /* minutes from Maghrib to Ishaa, 0 if unused */
  int imsaakInv;     /* minutes from Imsaak to Fajr */
  int round;         /* a LopimRoundMethod value */
  int mathhab;       /* Asr shadow factor: 1 (Shafii) or 2 (Hanafi) */
  double nearestLat; /* latitude of the nearest-latitude methods */
  int extreme;       /* a LopimExtremeMethod value */
  int offset;        /* non-zero: add offList minutes to the results */
  double offList[6]; /* Fajr, Shurooq, Dhuhr, Asr, Maghrib, Ishaa */
} PrayerSettings;

/* One time of day; isExtreme is 1 when an extreme-latitude method gave
 * it. */
typedef struct {
  int hour;
  int minute;
  int second;
  int isExtreme;
} PrayerTime;

/**
 * getPrayerTimes:
 * @loc: the place
 * @conf: the calculation method's settings
 * @date: the Gregorian date
 * @pt: an array of six times to fill
 *
 * The day's six times, in the order Fajr, Shurooq, Dhuhr, Asr, Maghrib,
 * Ishaa, into @pt[6].
 */
void getPrayerTimes (
    const GeoPosition *loc, const PrayerSettings *conf, const CivilDate *date, PrayerTime *pt);
/* Imsaak of @date, of the day after @date, and Fajr of the day after. */
/**
 * getImsaak:
 * @loc: the place
 * @conf: the calculation method's settings
 * @date: the Gregorian date
 * @pt: the time to fill
 */
void getImsaak (const GeoPosition *loc, const PrayerSettings *conf, const CivilDate *date, PrayerTime *pt);
/**
 * getNextDayImsaak:
 * @loc: the place
 * @conf: the calculation method's settings
 * @date: the Gregorian date before the day of the time
 * @pt: the time to fill
 */
void getNextDayImsaak (
    const GeoPosition *loc, const PrayerSettings *conf, const CivilDate *date, PrayerTime *pt);
/**
 * getNextDayFajr:
 * @loc: the place
 * @conf: the calculation method's settings
 * @date: the Gregorian date before the day of the time
 * @pt: the time to fill
 */
void getNextDayFajr (
    const GeoPosition *loc, const PrayerSettings *conf, const CivilDate *date, PrayerTime *pt);
/**
 * getMethod:
 * @n: the LopimMethod value of the method
 * @conf: the settings to fill
 *
 * Fills @conf with predefined method @n (a LopimMethod value); an unknown
 * number sets only the settings common to all methods.
 */
void getMethod (int n, PrayerSettings *conf);
/**
 * getNorthQibla:
 * @loc: the place
 *
 * The Qibla direction in degrees from north, -180 to 180, counted
 * positive towards the west (London, towards the south-east, is about
 * -119).
 */
double getNorthQibla (const GeoPosition *loc);
/**
 * dms2Decimal:
 * @deg: whole degrees
 * @min: minutes of arc
 * @sec: seconds of arc
 * @dir: the direction letter: 'S' and 'W' (either case) give a negative value, any other a positive one
 *
 * Degrees, minutes and seconds to decimal degrees; S and W (either case) give a negative value.
 */
double dms2Decimal (int deg, int min, double sec, char dir);
/**
 * decimal2Dms:
 * @decimal: an angle in decimal degrees
 * @deg: (out): where the deg is put
 * @min: (out): where the min is put
 * @sec: (out): where the sec is put
 *
 * Decimal degrees to whole degrees and minutes (toward zero) and seconds.
 */
void decimal2Dms (double decimal, int *deg, int *min, double *sec);
/**
 * getDayofYear:
 * @year: the Gregorian year
 * @month: the month, 1 to 12
 * @day: the day of the month
 *
 * The day within the Gregorian year (1 January is 1); 0 for a month outside 1 to 12.
 */
int getDayofYear (int year, int month, int day);

G_END_DECLS

#endif
