/* The Hebrew date object: one date of the Hebrew calendar with its
 * Gregorian counterpart, holidays, Torah readings and sun times, and the
 * settings that the calendar functions take (diaspora, short format,
 * Hebrew output, location, time zone and daylight saving).  The calendar
 * itself is libhdate's. */
#ifndef XECALVO_LOPENZA_HDATE_H
#define XECALVO_LOPENZA_HDATE_H

#include <glib-object.h>
#include <hdate.h>

G_BEGIN_DECLS

typedef enum {
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_INT = 0,
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_DOW = 1,
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_PARASHA = 2,
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_HMONTH = 3,
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_GMONTH = 4,
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_HOLIDAY = 5,
  LOPENZA_HDATE_STRING_TYPE_HDATE_STRING_OMER = 6
} LopenzaHdateStringType;

#define LOPENZA_HDATE_TYPE_STRING_TYPE (lopenza_hdate_string_type_get_type ())
GType lopenza_hdate_string_type_get_type (void) G_GNUC_CONST;

#define LOPENZA_TYPE_HDATE (lopenza_hdate_get_type ())
#define LOPENZA_HDATE(obj)                                                    \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPENZA_TYPE_HDATE, LopenzaHdate))
#define LOPENZA_IS_HDATE(obj)                                                 \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPENZA_TYPE_HDATE))
#define LOPENZA_HDATE_CLASS(klass)                                            \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LOPENZA_TYPE_HDATE, LopenzaHdateClass))
#define LOPENZA_IS_HDATE_CLASS(klass)                                         \
  (G_TYPE_CHECK_CLASS_TYPE ((klass), LOPENZA_TYPE_HDATE))
#define LOPENZA_HDATE_GET_CLASS(obj)                                          \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LOPENZA_TYPE_HDATE, LopenzaHdateClass))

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

struct _LopenzaHdateClass {
  GObjectClass parent_class;
};

GType lopenza_hdate_get_type (void) G_GNUC_CONST;
/* A new object set to today, at 32.07 N 34.77 E, UTC+2, no daylight
 * saving, diaspora, short format and Hebrew output off. */
LopenzaHdate *lopenza_hdate_new (void);
LopenzaHdate *lopenza_hdate_construct (GType object_type);

void lopenza_hdate_set_diaspora (LopenzaHdate *self, int diaspora);
void lopenza_hdate_set_use_hebrew (LopenzaHdate *self, int use_hebrew);
void lopenza_hdate_set_use_short_format (
    LopenzaHdate *self, int use_short_format);
void lopenza_hdate_set_tz (LopenzaHdate *self, int tz);
void lopenza_hdate_set_dst (LopenzaHdate *self, int dst);
void lopenza_hdate_set_longitude (LopenzaHdate *self, double longitude);
void lopenza_hdate_set_latitude (LopenzaHdate *self, double latitude);

void lopenza_hdate_set_today (LopenzaHdate *self);
void lopenza_hdate_set_gdate (
    LopenzaHdate *self, int day, int month, int year);
/* Months 1 (Tishrei) to 12 (Elul), 13 Adar I and 14 Adar II. */
void lopenza_hdate_set_hdate (
    LopenzaHdate *self, int day, int month, int year);
void lopenza_hdate_set_jd (LopenzaHdate *self, int jd);

int lopenza_hdate_get_parasha (LopenzaHdate *self);
int lopenza_hdate_get_holyday (LopenzaHdate *self);
int lopenza_hdate_get_omer_day (LopenzaHdate *self);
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
int lopenza_hdate_get_size_of_hebrew_year (LopenzaHdate *self, int year);
int lopenza_hdate_get_holyday_type (LopenzaHdate *self, int holyday);

/* New strings, freed with g_free; NULL where libhdate has none. */
char *lopenza_hdate_get_format_date (LopenzaHdate *self);
char *lopenza_hdate_get_string (
    LopenzaHdate *self, LopenzaHdateStringType type, int index);
char *lopenza_hdate_get_int_string (LopenzaHdate *self, int n);
char *lopenza_hdate_get_dow_string (LopenzaHdate *self, int n);
char *lopenza_hdate_get_parasha_string (LopenzaHdate *self, int n);
char *lopenza_hdate_get_hebrew_month_string (LopenzaHdate *self, int n);
char *lopenza_hdate_get_greg_month_string (LopenzaHdate *self, int n);
char *lopenza_hdate_get_holyday_string (LopenzaHdate *self, int n);
char *lopenza_hdate_to_string (LopenzaHdate *self);
/* "HH:MM" of @minutes after midnight UTC in the object's local time. */
char *lopenza_hdate_min_to_string (LopenzaHdate *self, int minutes);

/* Sun times of the object's date and location, in minutes after midnight
 * UTC. */
int lopenza_hdate_get_sun_hour (LopenzaHdate *self);
int lopenza_hdate_get_first_light (LopenzaHdate *self);
int lopenza_hdate_get_talit (LopenzaHdate *self);
int lopenza_hdate_get_sunrise (LopenzaHdate *self);
int lopenza_hdate_get_midday (LopenzaHdate *self);
int lopenza_hdate_get_sunset (LopenzaHdate *self);
int lopenza_hdate_get_first_stars (LopenzaHdate *self);
int lopenza_hdate_get_three_stars (LopenzaHdate *self);
/* Sun times of another date at the object's location; NULL outputs are
 * skipped. */
void lopenza_hdate_get_utc_sun_time (LopenzaHdate *self, int day, int month,
    int year, int *sunrise, int *sunset);
void lopenza_hdate_get_utc_sun_time_full (LopenzaHdate *self, int day,
    int month, int year, int *sun_hour, int *first_light, int *talit,
    int *sunrise, int *midday, int *sunset, int *first_stars,
    int *three_stars);

G_END_DECLS

#endif
