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
void lopenza_hdate_set_diaspora (LopenzaHdate *self, int diaspora);
void lopenza_hdate_set_use_hebrew (LopenzaHdate *self, int use_hebrew);
void lopenza_hdate_set_use_short_format (LopenzaHdate *self, int use_short_format);
void lopenza_hdate_set_tz (LopenzaHdate *self, int tz);
void lopenza_hdate_set_dst (LopenzaHdate *self, int dst);
void lopenza_hdate_set_longitude (LopenzaHdate *self, double longitude);
void lopenza_hdate_set_latitude (LopenzaHdate *self, double latitude);

/* Set the date: to today (the local date), to a Gregorian day, month 1 to
 * 12 and year (all 0: today), to a Hebrew date, or to a Julian day
 * number. */
void lopenza_hdate_set_today (LopenzaHdate *self);
void lopenza_hdate_set_gdate (LopenzaHdate *self, int day, int month, int year);
/* Months 1 (Tishrei) to 12 (Elul), 13 Adar I and 14 Adar II. */
void lopenza_hdate_set_hdate (LopenzaHdate *self, int day, int month, int year);
void lopenza_hdate_set_jd (LopenzaHdate *self, int jd);

/* The Torah reading of the date's week on a Saturday (1 Bereshit to 54;
 * 55 to 61 for the joined readings), the holiday number, and the day of the
 * Omer (1 to 49); 0 for none.  Reading and holiday follow the diaspora
 * setting. */
int lopenza_hdate_get_parasha (LopenzaHdate *self);
int lopenza_hdate_get_holyday (LopenzaHdate *self);
int lopenza_hdate_get_omer_day (LopenzaHdate *self);
/* The date's Gregorian and Hebrew day, month and year; the day of the week
 * (1 Sunday to 7 Saturday); the length in days of its Hebrew year and the
 * day of the week of that year's 1 Tishrei; its Julian day number; and the
 * days and weeks passed since 1 Tishrei. */
int lopenza_hdate_get_gday (LopenzaHdate *self);
int lopenza_hdate_get_gmonth (LopenzaHdate *self);
int lopenza_hdate_get_gyear (LopenzaHdate *self);
int lopenza_hdate_get_hday (LopenzaHdate *self);
int lopenza_hdate_get_hmonth (LopenzaHdate *self);
int lopenza_hdate_get_hyear (LopenzaHdate *self);
int lopenza_hdate_get_day_of_the_week (LopenzaHdate *self);
int lopenza_hdate_get_size_of_year (LopenzaHdate *self);
int lopenza_hdate_get_new_year_day_of_the_week (LopenzaHdate *self);
int lopenza_hdate_get_julian (LopenzaHdate *self);
int lopenza_hdate_get_days (LopenzaHdate *self);
int lopenza_hdate_get_weeks (LopenzaHdate *self);
/* The length in days of Hebrew year @year (the object's date is not
 * used). */
int lopenza_hdate_get_size_of_hebrew_year (LopenzaHdate *self, int year);
/* The kind of holiday number @holyday: 0 a regular day, 1 a festival or
 * Yom Kippur, 2 the eve of Yom Kippur, 3 an intermediate day, 4 Hanukka or
 * Purim, 5 a fast, 6 Independence or Jerusalem Day, 7 Lag BaOmer, Tu BeAv
 * or Tu BiShvat, 8 a memorial day, 9 another national day. */
int lopenza_hdate_get_holyday_type (LopenzaHdate *self, int holyday);

/* New strings, freed with g_free; NULL where libhdate has none (a number
 * out of range). */
/**
 * lopenza_hdate_get_format_date:
 *
 * The Hebrew date with its holiday and reading.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL
 */
char *lopenza_hdate_get_format_date (LopenzaHdate *self);
/**
 * lopenza_hdate_get_string:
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
 *
 * lopenza_hdate_get_string() of @n as a number.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_int_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_dow_string:
 *
 * lopenza_hdate_get_string() of @n as a day of the week.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_dow_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_parasha_string:
 *
 * lopenza_hdate_get_string() of @n as a Torah reading.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_parasha_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_hebrew_month_string:
 *
 * lopenza_hdate_get_string() of @n as a Hebrew month.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_hebrew_month_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_greg_month_string:
 *
 * lopenza_hdate_get_string() of @n as a Gregorian month.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_greg_month_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_get_holyday_string:
 *
 * lopenza_hdate_get_string() of @n as a holiday.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL when libhdate
 *   has none
 */
char *lopenza_hdate_get_holyday_string (LopenzaHdate *self, int n);
/**
 * lopenza_hdate_to_string:
 *
 * The Hebrew date, and unless the short format is set, the day of the
 * week, the Gregorian date and the holiday too.
 *
 * Returns: (transfer full): a new string
 */
char *lopenza_hdate_to_string (LopenzaHdate *self);
/**
 * lopenza_hdate_min_to_string:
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
int lopenza_hdate_get_sun_hour (LopenzaHdate *self);
int lopenza_hdate_get_first_light (LopenzaHdate *self);
int lopenza_hdate_get_talit (LopenzaHdate *self);
int lopenza_hdate_get_sunrise (LopenzaHdate *self);
int lopenza_hdate_get_midday (LopenzaHdate *self);
int lopenza_hdate_get_sunset (LopenzaHdate *self);
int lopenza_hdate_get_first_stars (LopenzaHdate *self);
int lopenza_hdate_get_three_stars (LopenzaHdate *self);
/**
 * lopenza_hdate_get_utc_sun_time:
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
