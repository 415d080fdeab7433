/* Sun ephemeris: the sun's apparent position from an abridged VSOP87
 * theory of the Earth with a 63-term nutation series, and its transit,
 * rising and setting for a place and a day, by three-point interpolation
 * between consecutive days with topocentric corrections.
 *
 * All angles are degrees unless said otherwise; event times are decimal
 * hours of local standard time counted from local midnight.
 *
 * The functions share the process-wide cache astroCache and keep no lock:
 * callers serialise their use. */
#ifndef XEUMBER_LOPIM_ASTRO_H
#define XEUMBER_LOPIM_ASTRO_H

#include <glib.h>

G_BEGIN_DECLS

/* A place on Earth. */
typedef struct {
  double degreeLong;  /* decimal degrees, east positive */
  double degreeLat;   /* decimal degrees, north positive */
  double gmtDiff;     /* hours of the zone at regular time */
  int dst;            /* hours added for daylight saving time, 0 if unused */
  double seaLevel;    /* height above sea level in metres */
  double pressure;    /* millibars, standard 1010 */
  double temperature; /* degrees Celsius, standard 10 */
} GeoPosition;

/* A Gregorian date. */
typedef struct {
  int day;
  int month;
  int year;
} CivilDate;

/* The sun for three consecutive days jd-1, jd and jd+1 (indices 0 to 2).
 * In the geocentric cache the declination is in radians, the right
 * ascension and the sidereal time in degrees and the correction 0; in a
 * topocentric record the declination and right ascension are in degrees
 * and the right-ascension parallax correction in radians (its jd is not
 * filled). */
typedef struct {
  double jd;
  double dec[3];
  double ra[3];
  double sid[3];
  double dra[3];
  double rsum[3];
} SunEphemeris;

/* The process-wide geocentric cache; it only saves work. */
extern SunEphemeris astroCache;

/* The periodic terms of the Earth's heliocentric longitude (L), latitude
 * (B) and radius (R): rows of amplitude, phase and frequency. */
extern const double L0[64][3];
extern const double L1[34][3];
extern const double L2[20][3];
extern const double L3[7][3];
extern const double L4[3][3];
extern const double L5[1][3];
extern const double B0[5][3];
extern const double B1[2][3];
extern const double R0[40][3];
extern const double R1[10][3];
extern const double R2[6][3];
extern const double R3[2][3];
extern const double R4[1][3];
/* Nutation: multipliers of D, M, M', F and Omega, and the longitude and
 * obliquity coefficients with their T terms (units of 0.0001"). */
extern const int COEFF[63][5];
extern const double PN[63][4];
/* Delta-T in seconds for the years 1999 to 2017. */
extern const double DT2[19];

/**
 * wrapDegrees360:
 * @angle: an angle in degrees
 *
 * Reduces @angle to [0, 360).
 */
double wrapDegrees360 (double angle);
/**
 * wrapDegrees180:
 * @angle: an angle in degrees
 *
 * Reduces @angle to (-180, 180].
 */
double wrapDegrees180 (double angle);

/**
 * sunCoordinates:
 * @jd: the Julian ephemeris day
 * @dec: (out) (optional): where the dec is put
 * @ra: (out) (optional): where the ra is put
 * @sid: (out) (optional): where the sid is put
 * @rsum: (out) (optional): where the rsum is put
 *
 * The geocentric apparent sun at Julian ephemeris day @jd: declination in
 * radians, right ascension and apparent sidereal time at Greenwich in
 * degrees, Earth-Sun distance in AU.  The sidereal time is that of the
 * universal time of the moment: @jd less the Delta-T of the year of the
 * day that begins within 12 hours of it, as getJulianDay adds it.  Any
 * output may be NULL.
 */
void sunCoordinates (double jd, double *dec, double *ra, double *sid, double *rsum);

/**
 * getJulianDay:
 * @date: the Gregorian date
 * @gmtDiff: the zone's offset from Greenwich, in hours, east positive
 *
 * The Julian ephemeris day of local midnight of @date in a zone
 * @gmtDiff hours east of Greenwich.
 */
double getJulianDay (const CivilDate *date, double gmtDiff);

/**
 * getAstroValuesByDay:
 * @jd: the Julian ephemeris day of the middle day, as getJulianDay() gives it
 * @loc: the place of the topocentric values
 * @cache: the geocentric values of the three days, kept between calls (normally &astroCache)
 * @top: the record that receives the topocentric values
 *
 * Brings @cache to the days @jd-1, @jd and @jd+1 (reusing what it holds)
 * and fills @top with the topocentric values for @loc.
 */
void getAstroValuesByDay (double jd, const GeoPosition *loc, SunEphemeris *cache, SunEphemeris *top);

/* The transit, rising and setting of the day of @top, in hours; rising
 * and setting are 99 when the sun does not rise or set that day. */
/**
 * getTransit:
 * @lon: the longitude in decimal degrees, east positive
 * @top: the topocentric values of the day, from getAstroValuesByDay()
 */
double getTransit (double lon, const SunEphemeris *top);
/**
 * getSunrise:
 * @loc: the place; its pressure and temperature correct the refraction
 * @top: the topocentric values of the day, from getAstroValuesByDay()
 */
double getSunrise (const GeoPosition *loc, const SunEphemeris *top);
/**
 * getSunset:
 * @loc: the place; its pressure and temperature correct the refraction
 * @top: the topocentric values of the day, from getAstroValuesByDay()
 */
double getSunset (const GeoPosition *loc, const SunEphemeris *top);

G_END_DECLS

#endif
