/* The Hebrew date object: one date of the Hebrew calendar with its
 * Gregorian counterpart, holidays, Torah readings and sun times, and the
 * settings that the calendar functions take (diaspora, short format,
 * Hebrew output, location, time zone and daylight saving).  The calendar
 * itself is libhdate's.
 *
 * An object takes no locks: use it from one thread at a time.  No call
 * blocks or uses a main context, and none reports errors: a NULL object
 * logs a critical warning and the call returns 0 or NULL; out-of-range
 * dates and numbers give whatever libhdate makes of them. */
#ifndef XECALVO_LOPENZA_HDATE_H
#define XECALVO_LOPENZA_HDATE_H

#include <glib-object.h>
#include <hdate.h>

G_BEGIN_DECLS

/* What lopenza_hdate_get_string names: a number (in Hebrew letters with
 * Hebrew output), a day of the week (1 Sunday to 7 Saturday), a Torah
 * reading, a Hebrew or Gregorian month, a holiday, or a day of the Omer;
 * the values are libhdate's HDATE_STRING_ codes. */
typedef enum {
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_INT = 0,     /*< nick=hdate-string-int >*/
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_DOW = 1,     /*< nick=hdate-string-dow >*/
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_PARASHA = 2, /*< nick=hdate-string-parasha >*/
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_HMONTH = 3,  /*< nick=hdate-string-hmonth >*/
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_GMONTH = 4,  /*< nick=hdate-string-gmonth >*/
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_HOLIDAY = 5, /*< nick=hdate-string-holiday >*/
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_OMER = 6     /*< nick=hdate-string-omer >*/
} LopenzaHdateStringType;

/* The enum's GType. */
#define LOPENZA_HDATE_TYPE_STRING_TYPE (lopenza_hdate_string_type_get_type ())
GType lopenza_hdate_string_type_get_type (void) G_GNUC_CONST;

#define LOPENZA_TYPE_HDATE (lopenza_hdate_get_type ())
#define LOPENZA_HDATE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPENZA_TYPE_HDATE, LopenzaHdate))
#define LOPENZA_IS_HDATE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPENZA_TYPE_HDATE))
#define LOPENZA_HDATE_CLASS(klass) (G_TYPE_CHECK_CLASS_CAST ((klass), LOPENZA_TYPE_HDATE, LopenzaHdateClass))
#define LOPENZA_IS_HDATE_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), LOPENZA_TYPE_HDATE))
#define LOPENZA_HDATE_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LOPENZA_TYPE_HDATE, LopenzaHdateClass))

/* The date object and its class (which adds nothing to GObject's).  The
 * fields hold the settings the setters below change; read them directly. */
typedef struct _LopenzaHdate LopenzaHdate;
typedef struct _LopenzaHdateClass LopenzaHdateClass;

struct _LopenzaHdate {
  GObject parent_instance;
  /* The libhdate date record, owned. */
  hdate_struct *h;
  int diaspora;
  int use_short_format;
  int use_hebrew;
  /* Degrees north and east. */
  double latitude;
  double longitude;
  /* Hours east of UTC, and the extra hours of daylight saving. */
  int tz;
  int dst;
};

/* The class: nothing beyond GObject's. */
struct _LopenzaHdateClass {
  GObjectClass parent_class;
};

/* The object's type. */
GType lopenza_hdate_get_type (void) G_GNUC_CONST;
/**
 * lopenza_hdate_new:
 *
 * A new object set to today, at 32.07 N 34.77 E, UTC+2, no daylight
 * saving, diaspora, short format and Hebrew output off; the caller owns it
 * (g_object_unref).
 *
 * Returns: (transfer full): the new object
 */
LopenzaHdate *lopenza_hdate_new (void);
/**
 * lopenza_hdate_construct:
 * @object_type: LOPENZA_TYPE_HDATE or a subclass of it
 *
 * A new object of @object_type, set as lopenza_hdate_new() sets one; the
 * caller owns it (g_object_unref).
 *
 * Returns: (transfer full): the new object
 */
LopenzaHdate *lopenza_hdate_construct (GType object_type);

/* The settings: diaspora readings and holidays, Hebrew rather than English
 * names, short names, the time zone in hours east of UTC, the extra hours
 * of daylight saving, and the location in degrees east and north.  They
 * take effect on the next call that reads them; the date is unchanged. */
/**
 * lopenza_hdate_set_diaspora:
 * @self: a #LopenzaHdate
 * @diaspora: non-zero for the readings and holidays of the diaspora, 0 for those of Israel
 *
 * Sets whether readings and holidays follow the diaspora.
 */
void lopenza_hdate_set_diaspora (LopenzaHdate *self, int diaspora);
/**
 * lopenza_hdate_set_use_hebrew:
 * @self: a #LopenzaHdate
 * @use_hebrew: non-zero for Hebrew names and numbers, 0 for English ones
 *
 * Sets the language of the names.
 */
void lopenza_hdate_set_use_hebrew (LopenzaHdate *self, int use_hebrew);
/**
 * lopenza_hdate_set_use_short_format:
 * @self: a #LopenzaHdate
 * @use_short_format: non-zero for short names and a short lopenza_hdate_to_string()
 *
 * Sets whether names are short.
 */
void lopenza_hdate_set_use_short_format (LopenzaHdate *self, int use_short_format);
/**
 * lopenza_hdate_set_tz:
 * @self: a #LopenzaHdate
 * @tz: the time zone, in hours east of UTC
 *
 * Sets the time zone lopenza_hdate_min_to_string() writes times in.
 */
void lopenza_hdate_set_tz (LopenzaHdate *self, int tz);
/**
 * lopenza_hdate_set_dst:
 * @self: a #LopenzaHdate
 * @dst: the hours added for daylight saving time, 0 for none
 *
 * Sets the daylight saving time.
 */
void lopenza_hdate_set_dst (LopenzaHdate *self, int dst);
/**
 * lopenza_hdate_set_longitude:
 * @self: a #LopenzaHdate
 * @longitude: the longitude in degrees, east positive
 *
 * Sets the longitude of the sun times.
 */
void lopenza_hdate_set_longitude (LopenzaHdate *self, double longitude);
/**
 * lopenza_hdate_set_latitude:
 * @self: a #LopenzaHdate
 * @latitude: the latitude in degrees, north positive
 *
 * Sets the latitude of the sun times.
 */
void lopenza_hdate_set_latitude (LopenzaHdate *self, double latitude);

/* Set the date: to today (the local date), to a Gregorian day, month 1 to
 * 12 and year (all 0: today), to a Hebrew date, or to a Julian day
 * number. */
/**
 * lopenza_hdate_set_today:
 * @self: a #LopenzaHdate
 *
 * Sets the date to today, the local date.
 */
void lopenza_hdate_set_today (LopenzaHdate *self);
/**
 * lopenza_hdate_set_gdate:
 * @self: a #LopenzaHdate
 * @day: the Gregorian day of the month (0 with @month and @year 0: today)
 * @month: the Gregorian month, 1 to 12
 * @year: the Gregorian year
 *
 * Sets the date to a Gregorian date.
 */
void lopenza_hdate_set_gdate (LopenzaHdate *self, int day, int month, int year);
/**
 * lopenza_hdate_set_hdate:
 * @self: a #LopenzaHdate
 * @day: the Hebrew day of the month
 * @month: the Hebrew month
 * @year: the Hebrew year
 *
 * Sets the date to a Hebrew date; months are 1 (Tishrei) to 12 (Elul), 13 Adar I and 14 Adar II.
 */
void lopenza_hdate_set_hdate (LopenzaHdate *self, int day, int month, int year);
/**
 * lopenza_hdate_set_jd:
 * @self: a #LopenzaHdate
 * @jd: the Julian day number
 *
 * Sets the date to a Julian day number.
 */
void lopenza_hdate_set_jd (LopenzaHdate *self, int jd);

/* The Torah reading of the date's week on a Saturday (1 Bereshit to 54;
 * 55 to 61 for the joined readings), the holiday number, and the day of the
 * Omer (1 to 49); 0 for none.  Reading and holiday follow the diaspora
 * setting. */
/**
 * lopenza_hdate_get_parasha:
 * @self: a #LopenzaHdate
 *
 * The Torah reading of the date's week on a Saturday (1 Bereshit to 54; 55 to 61 for the joined
 * readings), 0 for none; it follows the diaspora setting.
 */
int lopenza_hdate_get_parasha (LopenzaHdate *self);
/**
 * lopenza_hdate_get_holyday:
 * @self: a #LopenzaHdate
 *
 * The holiday number of the date, 0 for none; it follows the diaspora setting.
 */
int lopenza_hdate_get_holyday (LopenzaHdate *self);
/**
 * lopenza_hdate_get_omer_day:
 * @self: a #LopenzaHdate
 *
 * The day of the Omer of the date, 1 to 49, or 0.
 */
int lopenza_hdate_get_omer_day (LopenzaHdate *self);
/* The date's Gregorian and Hebrew day, month and year; the day of the week
 * (1 Sunday to 7 Saturday); the length in days of its Hebrew year and the
 * day of the week of that year's 1 Tishrei; its Julian day number; and the
 * days and weeks passed since 1 Tishrei. */
/**
 * lopenza_hdate_get_gday:
 * @self: a #LopenzaHdate
 *
 * The date's Gregorian day of the month.
 */
int lopenza_hdate_get_gday (LopenzaHdate *self);
/**
 * lopenza_hdate_get_gmonth:
 * @self: a #LopenzaHdate
 *
 * The date's Gregorian month, 1 to 12.
 */
int lopenza_hdate_get_gmonth (LopenzaHdate *self);
/**
 * lopenza_hdate_get_gyear:
 * @self: a #LopenzaHdate
 *
 * The date's Gregorian year.
 */
int lopenza_hdate_get_gyear (LopenzaHdate *self);
/**
 * lopenza_hdate_get_hday:
 * @self: a #LopenzaHdate
 *
 * The date's Hebrew day of the month.
 */
int lopenza_hdate_get_hday (LopenzaHdate *self);
/**
 * lopenza_hdate_get_hmonth:
 * @self: a #LopenzaHdate
 *
 * The date's Hebrew month: 1 (Tishrei) to 12 (Elul), 13 Adar I and 14 Adar II.
 */
int lopenza_hdate_get_hmonth (LopenzaHdate *self);
/**
 * lopenza_hdate_get_hyear:
 * @self: a #LopenzaHdate
 *
 * The date's Hebrew year.
 */
int lopenza_hdate_get_hyear (LopenzaHdate *self);
/**
 * lopenza_hdate_get_day_of_the_week:
 * @self: a #LopenzaHdate
 *
 * The date's day of the week, 1 Sunday to 7 Saturday.
 */
int lopenza_hdate_get_day_of_the_week (LopenzaHdate *self);
/**
 * lopenza_hdate_get_size_of_year:
 * @self: a #LopenzaHdate
 *
 * The length in days of the date's Hebrew year.
 */
int lopenza_hdate_get_size_of_year (LopenzaHdate *self);
/**
 * lopenza_hdate_get_new_year_day_of_the_week:
 * @self: a #LopenzaHdate
 *
 * The day of the week of 1 Tishrei of the date's Hebrew year, 1 Sunday to 7 Saturday.
 */
int lopenza_hdate_get_new_year_day_of_the_week (LopenzaHdate *self);
/**
 * lopenza_hdate_get_julian:
 * @self: a #LopenzaHdate
 *
 * The date's Julian day number.
 */
int lopenza_hdate_get_julian (LopenzaHdate *self);
/**
 * lopenza_hdate_get_days:
 * @self: a #LopenzaHdate
 *
 * The days passed since 1 Tishrei of the date's Hebrew year.
 */
int lopenza_hdate_get_days (LopenzaHdate *self);
/**
 * lopenza_hdate_get_weeks:
 * @self: a #LopenzaHdate
 *
 * The weeks passed since 1 Tishrei of the date's Hebrew year.
 */
int lopenza_hdate_get_weeks (LopenzaHdate *self);
/**
 * lopenza_hdate_get_size_of_hebrew_year:
 * @self: a #LopenzaHdate
 * @year: a Hebrew year
 *
 * The length in days of Hebrew year @year (the object's date is not used).
 */
int lopenza_hdate_get_size_of_hebrew_year (LopenzaHdate *self, int year);
/**
 * lopenza_hdate_get_holyday_type:
 * @self: a #LopenzaHdate
 * @holyday: a holiday number, as lopenza_hdate_get_holyday() gives it
 *
 * The kind of holiday number @holyday: 0 a regular day, 1 a festival or Yom Kippur, 2 the eve of Yom
 * Kippur, 3 an intermediate day, 4 Hanukka or Purim, 5 a fast, 6 Independence or Jerusalem Day, 7 Lag
 * BaOmer, Tu BeAv or Tu BiShvat, 8 a memorial day, 9 another national day.
 */
int lopenza_hdate_get_holyday_type (LopenzaHdate *self, int holyday);

/* New strings, freed with g_free; NULL where libhdate has none (a number
 * out of range). */
/**
 * lopenza_hdate_get_format_date:
 * @self: a #LopenzaHdate
 *
 * The Hebrew date with its holiday and reading.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL
 */
char *lopenza_hdate_get_format_date (LopenzaHdate *self);
/**
 * lopenza_hdate_get_string:
 * @self: a #LopenzaHdate
 * @type: what kind of name @index is
 * @index: the number to name: the number itself, a day of the week (1 Sunday to 7), a reading, a month,
 *   a holiday or a day of the Omer, as @type says
 *
 * The name of @index as @type says, in Hebrew or English and short or long
 * as set.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_string (LopenzaHdate *self, LopenzaHdateStringType type, int index);
/**
 * lopenza_hdate_get_int_string:
 * @self: a #LopenzaHdate
 * @n: the number to write
 *
 * lopenza_hdate_get_string() of @n as a number.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_int_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_dow_string:
 * @self: a #LopenzaHdate
 * @n: the day of the week, 1 Sunday to 7 Saturday
 *
 * lopenza_hdate_get_string() of @n as a day of the week.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_dow_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_parasha_string:
 * @self: a #LopenzaHdate
 * @n: the reading, as lopenza_hdate_get_parasha() gives it
 *
 * lopenza_hdate_get_string() of @n as a Torah reading.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_parasha_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_hebrew_month_string:
 * @self: a #LopenzaHdate
 * @n: the Hebrew month, 1 (Tishrei) to 14 (Adar II)
 *
 * lopenza_hdate_get_string() of @n as a Hebrew month.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_hebrew_month_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_greg_month_string:
 * @self: a #LopenzaHdate
 * @n: the Gregorian month, 1 to 12
 *
 * lopenza_hdate_get_string() of @n as a Gregorian month.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_greg_month_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_holyday_string:
 * @self: a #LopenzaHdate
 * @n: the holiday number, as lopenza_hdate_get_holyday() gives it
 *
 * lopenza_hdate_get_string() of @n as a holiday.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_holyday_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_to_string:
 * @self: a #LopenzaHdate
 *
 * The Hebrew date, and unless the short format is set, the day of the
 * week, the Gregorian date and the holiday too.
 *
 * Returns: (transfer full): a new string
 */
char *lopenza_hdate_to_string (LopenzaHdate *self);
/**
 * lopenza_hdate_min_to_string:
 * @self: a #LopenzaHdate
 * @minutes: the minutes after midnight UTC, as the sun-time getters give them
 *
 * "HH:MM" of @minutes after midnight UTC in the object's local time.
 *
 * Returns: (transfer full): a new string
 */
char *lopenza_hdate_min_to_string (LopenzaHdate *self, int minutes);

/* Sun times of the object's date and location, in minutes after midnight
 * UTC (negative or past a day where the sun never reaches the height
 * asked for); sun_hour is instead the length in minutes of one seasonal
 * hour, a twelfth of the daylight. */
/**
 * lopenza_hdate_get_sun_hour:
 * @self: a #LopenzaHdate
 *
 * The length in minutes of one seasonal hour of the date, a twelfth of the daylight.
 */
int lopenza_hdate_get_sun_hour (LopenzaHdate *self);
/**
 * lopenza_hdate_get_first_light:
 * @self: a #LopenzaHdate
 *
 * The first light of the date, in minutes after midnight UTC.
 */
int lopenza_hdate_get_first_light (LopenzaHdate *self);
/**
 * lopenza_hdate_get_talit:
 * @self: a #LopenzaHdate
 *
 * The earliest time for the talit on the date, in minutes after midnight UTC.
 */
int lopenza_hdate_get_talit (LopenzaHdate *self);
/**
 * lopenza_hdate_get_sunrise:
 * @self: a #LopenzaHdate
 *
 * The sunrise of the date, in minutes after midnight UTC.
 */
int lopenza_hdate_get_sunrise (LopenzaHdate *self);
/**
 * lopenza_hdate_get_midday:
 * @self: a #LopenzaHdate
 *
 * The midday of the date, in minutes after midnight UTC.
 */
int lopenza_hdate_get_midday (LopenzaHdate *self);
/**
 * lopenza_hdate_get_sunset:
 * @self: a #LopenzaHdate
 *
 * The sunset of the date, in minutes after midnight UTC.
 */
int lopenza_hdate_get_sunset (LopenzaHdate *self);
/**
 * lopenza_hdate_get_first_stars:
 * @self: a #LopenzaHdate
 *
 * The time of the first stars on the date, in minutes after midnight UTC.
 */
int lopenza_hdate_get_first_stars (LopenzaHdate *self);
/**
 * lopenza_hdate_get_three_stars:
 * @self: a #LopenzaHdate
 *
 * The time of three stars on the date, in minutes after midnight UTC.
 */
int lopenza_hdate_get_three_stars (LopenzaHdate *self);
/**
 * lopenza_hdate_get_utc_sun_time:
 * @self: a #LopenzaHdate
 * @day: the Gregorian day of the month
 * @month: the Gregorian month, 1 to 12
 * @year: the Gregorian year
 * @sunrise: (out) (optional): the sunrise
 * @sunset: (out) (optional): the sunset
 *
 * Sun times of another Gregorian date at the object's location, in the same
 * units; NULL outputs are skipped.
 */
void lopenza_hdate_get_utc_sun_time (
    LopenzaHdate *self, int day, int month, int year, int *sunrise, int *sunset);
/**
 * lopenza_hdate_get_utc_sun_time_full:
 * @self: a #LopenzaHdate
 * @day: the Gregorian day of the month
 * @month: the Gregorian month, 1 to 12
 * @year: the Gregorian year
 * @sun_hour: (out) (optional): the sun hour
 * @first_light: (out) (optional): the first light
 * @talit: (out) (optional): the talit
 * @sunrise: (out) (optional): the sunrise
 * @midday: (out) (optional): the midday
 * @sunset: (out) (optional): the sunset
 * @first_stars: (out) (optional): the first stars
 * @three_stars: (out) (optional): the three stars
 *
 * All the sun times of another Gregorian date at the object's location, in
 * the same units as the getters above; NULL outputs are skipped.
 */
void lopenza_hdate_get_utc_sun_time_full (LopenzaHdate *self, int day, int month, int year, int *sun_hour,
    int *first_light, int *talit, int *sunrise, int *midday, int *sunset, int *first_stars, int *three_stars);

G_END_DECLS

#endif
