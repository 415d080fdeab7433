/* The prayer-time object: a place and a calculation method as properties,
 * and the day's times as GLib date-times; the enumerations of its
 * choices; and the Hijri conversions for GDate values.
 *
 * The objects share the ephemeris cache of lopim-astro.h and keep no
 * lock: callers serialise their use. */
#ifndef XEUMBER_LOPIM_PRAYER_H
#define XEUMBER_LOPIM_PRAYER_H

#include <glib-object.h>

#include <xeumber/lopim-hijri.h>
#include <xeumber/lopim-prayer-calc.h>

G_BEGIN_DECLS

/* The predefined calculation methods (lopim_prayer_setMethod): the Egyptian
 * survey, Karachi (Shafii or Hanafi Asr), North America, the Muslim World
 * League, Umm al-Qura, a fixed Ishaa interval and the new Egyptian one;
 * every method first resets the settings to the defaults, and NONE leaves
 * them so with zero Fajr and Ishaa angles. */
typedef enum {
  NONE = 0,
  EGYPT_SURVEY = 1,
  KARACHI_SHAF = 2,
  KARACHI_HANAF = 3,
  NORTH_AMERICA = 4,
  MUSLIM_LEAGUE = 5,
  UMM_ALQURRA = 6,
  FIXED_ISHAA = 7,
  EGYPT_NEW = 8
} LopimMethod;

/* The Asr shadow factor: 1 (Shafii) or 2 (Hanafi). */
typedef enum {
  SHAFII = 1,
  HANAFI = 2
} LopimMathhab;

/* How seconds round into minutes: not at all, to the nearest minute, or
 * up from 30 (SPECIAL) or from 1 (AGGRESSIVE) second for the prayers while
 * Shurooq and Imsaak drop their seconds. */
typedef enum {
  NOROUND = 0,
  NORMAL = 1,
  SPECIAL = 2,
  AGGRESSIVE = 3
} LopimRoundMethod;

/* What to do where Fajr or Ishaa does not occur (high latitudes): use the
 * nearest good latitude (LAT_) or day (GOOD_), a seventh of the night or
 * day, half the night, or sunrise and sunset with the fixed intervals
 * (MIN_); _ALL recomputes every time, _ALWAYS always sets Fajr and Ishaa,
 * _INVALID only on a day they are invalid.  Times set this way are
 * flagged isExtreme. */
typedef enum {
  NONE_EX = 0,
  LAT_ALL = 1,
  LAT_ALWAYS = 2,
  LAT_INVALID = 3,
  GOOD_ALL = 4,
  GOOD_INVALID = 5,
  SEVEN_NIGHT_ALWAYS = 6,
  SEVEN_NIGHT_INVALID = 7,
  SEVEN_DAY_ALWAYS = 8,
  SEVEN_DAY_INVALID = 9,
  HALF_ALWAYS = 10,
  HALF_INVALID = 11,
  MIN_ALWAYS = 12,
  MIN_INVALID = 13,
  GOOD_INVALID_SAME = 14
} LopimExtremeMethod;

/* The enumerations' GTypes. */
GType lopim_method_get_type (void) G_GNUC_CONST;
GType lopim_mathhab_get_type (void) G_GNUC_CONST;
GType lopim_round_method_get_type (void) G_GNUC_CONST;
GType lopim_extreme_method_get_type (void) G_GNUC_CONST;
#define LOPIM_TYPE_METHOD (lopim_method_get_type ())
#define LOPIM_TYPE_MATHHAB (lopim_mathhab_get_type ())
#define LOPIM_TYPE_ROUND_METHOD (lopim_round_method_get_type ())
#define LOPIM_TYPE_EXTREME_METHOD (lopim_extreme_method_get_type ())

#define LOPIM_TYPE_PRAYER (lopim_prayer_get_type ())
#define LOPIM_PRAYER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPIM_TYPE_PRAYER, LopimPrayer))
#define GOBJECT_IS_PRAYER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPIM_TYPE_PRAYER))

/* The prayer-time object and its class; nothing in them is public. */
typedef struct _LopimPrayer LopimPrayer;
typedef struct _LopimPrayerClass LopimPrayerClass;
typedef struct _LopimPrayerPrivate LopimPrayerPrivate;
struct _LopimPrayer {
  GObject parent_instance;
  LopimPrayerPrivate *priv;
};
struct _LopimPrayerClass {
  GObjectClass parent_class;
};
GType lopim_prayer_get_type (void) G_GNUC_CONST;
/**
 * lopim_prayer_new:
 *
 * A new object (unref it) at longitude, latitude and zone 0 with method
 * NONE.
 *
 * Returns: (transfer full): the new prayer
 */
LopimPrayer *lopim_prayer_new (void);
/**
 * lopim_prayer_setMethod:
 * @prayer: a #LopimPrayer
 * @method: the LopimMethod value of the method
 *
 * Applies predefined method @method (a LopimMethod value).
 */
void lopim_prayer_setMethod (LopimPrayer *prayer, int method);
/**
 * lopim_prayer_setLocation:
 * @prayer: a #LopimPrayer
 * @degree_long: the longitude in decimal degrees, east positive
 * @degree_lat: the latitude in decimal degrees, north positive
 * @gmt_diff: the zone's offset from Greenwich at regular time, in hours
 * @dst: the hours added for daylight saving time, 0 when unused
 *
 * Sets the place the times are computed for.
 */
void lopim_prayer_setLocation (
    LopimPrayer *prayer, double degree_long, double degree_lat, double gmt_diff, int dst);
/**
 * lopim_prayer_getPrayerTimes:
 * @prayer: a #LopimPrayer
 * @date: a valid Gregorian date
 *
 * The times of @date as a new list of six new local GDateTime values
 * (Fajr, Shurooq, Dhuhr, Asr, Maghrib, Ishaa); a time that does not occur
 * that day is NULL in its place.  The caller unrefs the non-NULL
 * elements and frees the list.
 *
 * Returns: (transfer full) (element-type GDateTime): the six times
 */
GList *lopim_prayer_getPrayerTimes (LopimPrayer *prayer, const GDate *date);
/* The next day's Fajr, dated @date; NULL when it does not occur. */
/**
 * lopim_prayer_getNextDayFajr:
 * @prayer: a #LopimPrayer
 * @date: a valid Gregorian date, the day before the Fajr
 *
 * Returns: (transfer full) (nullable): the time, or NULL
 */
GDateTime *lopim_prayer_getNextDayFajr (LopimPrayer *prayer, const GDate *date);
/**
 * lopim_prayer_getNorthQibla:
 * @prayer: a #LopimPrayer
 *
 * The Qibla direction of the place, as getNorthQibla() gives it.
 */
double lopim_prayer_getNorthQibla (LopimPrayer *prayer);

/* The Hijri conversions of lopim-hijri.h for GDate values: each returns a
 * new GDate (free with g_date_free) of the converted day, month and year,
 * or NULL when the result cannot be a GDate (a year before the era, or a
 * day the Gregorian month of the same number does not have). */
/**
 * lopim_h_date:
 * @day: the Gregorian day of the month
 * @month: the Gregorian month, 1 to 12
 * @year: the Gregorian year
 *
 * Returns: (transfer full) (nullable): the date, or NULL
 */
GDate *lopim_h_date (int day, int month, int year);
/**
 * lopim_g_date:
 * @day: the day of the month of the arithmetic Hijri calendar
 * @month: the Hijri month, 1 to 12
 * @year: the Hijri year
 *
 * Returns: (transfer full) (nullable): the date, or NULL
 */
GDate *lopim_g_date (int day, int month, int year);
/**
 * lopim_G2H:
 * @day: the Gregorian day of the month
 * @month: the Gregorian month, 1 to 12
 * @year: the Gregorian year
 *
 * Returns: (transfer full) (nullable): the date, or NULL
 */
GDate *lopim_G2H (int day, int month, int year);
/**
 * lopim_H2G:
 * @day: the Umm al-Qura day of the month
 * @month: the Umm al-Qura month
 * @year: the Umm al-Qura year
 *
 * Returns: (transfer full) (nullable): the date, or NULL
 */
GDate *lopim_H2G (int day, int month, int year);
/**
 * lopim_HijriGreg:
 * @date: the date to convert, its day, month and year read as the calendar that @second and @third
 *   choose
 * @second: with @third, the choice of conversion
 * @third: with @second, the choice of conversion
 *
 * Converts @date: with @second and @third non-zero Umm al-Qura Hijri to
 * Gregorian; @second alone arithmetic Gregorian to Hijri; @third alone
 * Umm al-Qura Gregorian to Hijri; neither arithmetic Hijri to
 * Gregorian.
 *
 * Returns: (transfer full) (nullable): the date, or NULL
 */
GDate *lopim_HijriGreg (const GDate *date, int second, int third);

G_END_DECLS

#endif
