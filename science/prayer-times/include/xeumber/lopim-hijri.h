/* Hijri calendars: the arithmetic (tabular) calendar with its 30-year
 * leap cycle, and the Umm al-Qura calendar from its table of month
 * lengths for the Hijri years 1420 to 1450.
 *
 * The conversions fill a caller-owned ConvertedDate.  Its texts are
 * static; its event list is allocated by the conversion and freed by the
 * caller with free () (the array only; the texts are static).  Years of
 * results are positive numbers with an era ("A.H" or "B.H", "A.D" or
 * "B.C"); an input year below 0 means that many years before year 1
 * (-1 is the year before year 1).  All functions are reentrant. */
#ifndef XEUMBER_LOPIM_HIJRI_H
#define XEUMBER_LOPIM_HIJRI_H

#include <stddef.h>
#include <glib.h>

G_BEGIN_DECLS

typedef struct {
  int day;
  int month;
  int year;
  int weekday;           /* 0 = Sunday to 6 = Saturday */
  int frm_numdays;       /* days of the given month */
  int to_numdays;        /* days of the result month */
  int to_numdays2;       /* days of the month after the result month */
  const char *units;     /* the era of the result */
  const char *frm_dname; /* weekday name in the source calendar */
  const char *frm_mname; /* name of the given month */
  const char *frm_dname_sh;
  const char *frm_mname_sh;
  const char *to_dname;
  const char *to_mname;
  const char *to_mname2; /* name of the month after the result month */
  const char *to_dname_sh;
  const char *to_mname_sh;
  char **event; /* NULL-terminated event texts of the day */
} ConvertedDate;

/* One row of the Hijri events table. */
typedef struct {
  int day;
  int month;
  const char *text;
} HijriEvent;

/* Month names (index 0 "skip", 1 to 12, then NULL) and day names (Sunday
 * first, then NULL). */
extern const char *const h_month[14];
extern const char *const h_month_short[14];
extern const char *const g_month[14];
extern const char *const g_month_short[14];
extern const char *const h_day[8];
extern const char *const h_day_short[8];
extern const char *const g_day[8];
extern const char *const g_day_short[8];
extern const HijriEvent h_events_table[33];

/* Day numbers of 1 Muharram 1 and of 1 January 1 (day 1). */
extern const int HijriEpoch;
extern const int GregorianEpoch;
/* Gregorian month lengths for months 0 (the December before) to 13 (the
 * January after), and a table of 16-bit lengths kept for callers. */
extern const short gmonth[14];
extern const short smonth[14];
/* The Umm al-Qura table for the years 1420 to 1450: 4096 times the day
 * correction of the year's start plus a bit per 30-day month. */
extern const int MonthMap[31];

/* Arithmetic calendar.  h_date converts Gregorian to Hijri, g_date Hijri
 * to Gregorian; both return 0, 10 when the event list cannot be allocated
 * (the date fields are filled), or 1 after a critical for a month outside
 * 1 to 12, a year beyond 5,000,000 either side of the era's start or a day
 * beyond 10,000,000 either side of the month's first (nothing is
 * filled). */
/**
 * h_date:
 * @cd: the record filled with the Hijri date, its names and its events
 * @day: the Gregorian day of the month
 * @month: the Gregorian month, 1 to 12
 * @year: the Gregorian year (negative before the common era)
 */
int h_date (ConvertedDate *cd, int day, int month, int year);
/**
 * g_date:
 * @cd: the record filled with the Gregorian date, its names and the Hijri day's events
 * @day: the Hijri day of the month
 * @month: the Hijri month, 1 to 12
 * @year: the Hijri year
 */
int g_date (ConvertedDate *cd, int day, int month, int year);
/**
 * h_leapyear:
 * @year: a Hijri year
 *
 * Whether @year is a leap year of the arithmetic calendar (its twelfth month has 30 days).
 */
int h_leapyear (int year);
/**
 * h_numdays:
 * @month: a Hijri month, 1 to 12
 * @year: its Hijri year
 *
 * The days of @month in @year of the arithmetic calendar: 30 for the odd months and the twelfth of a
 * leap year, else 29.
 */
int h_numdays (int month, int year);
/**
 * h_absolute:
 * @day: the Hijri day of the month
 * @month: the Hijri month
 * @year: the Hijri year
 *
 * The day number of a date of the arithmetic Hijri calendar, counted as g_absolute() counts (1 January
 * 1 is day 1).
 */
int h_absolute (int day, int month, int year);
/**
 * g_numdays:
 * @month: a Gregorian month, 1 to 12
 * @year: its Gregorian year
 *
 * The days of @month in @year of the Gregorian calendar.
 */
int g_numdays (int month, int year);
/**
 * g_absolute:
 * @day: the Gregorian day of the month
 * @month: the Gregorian month
 * @year: the Gregorian year
 *
 * The day number of a Gregorian date, 1 January 1 being day 1.
 */
int g_absolute (int day, int month, int year);
/**
 * fill_datestruct:
 * @cd: the record whose names are set
 * @weekday: the day of the week, 0 (Sunday) to 6
 * @frm_month: the source calendar's month, 1 to 12
 * @to_month: the result calendar's month, 1 to 12
 * @frm_dname: the source calendar's day names, Sunday first
 * @frm_dname_sh: the source calendar's short day names
 * @frm_mname: the source calendar's month names, indexed from 1
 * @frm_mname_sh: the source calendar's short month names
 * @to_dname: the result calendar's day names, Sunday first
 * @to_dname_sh: the result calendar's short day names
 * @to_mname: the result calendar's month names, indexed from 1
 * @to_mname_sh: the result calendar's short month names
 *
 * Stores the names of @weekday, of source month @frm_month and of result
 * month @to_month (and the one after it) from the given tables.
 */
void fill_datestruct (ConvertedDate *cd, int weekday, int frm_month, int to_month,
    const char *const *frm_dname, const char *const *frm_dname_sh, const char *const *frm_mname,
    const char *const *frm_mname_sh, const char *const *to_dname, const char *const *to_dname_sh,
    const char *const *to_mname, const char *const *to_mname_sh);
/**
 * get_events:
 * @list: (out) (transfer full): where the new array of texts is put
 * @table: the events table; may be NULL when @size is 0
 * @size: the size of @table in bytes, not rows
 * @day: the Hijri day of the month to match
 * @month: the Hijri month to match
 *
 * Allocates into @list the texts of the rows of @table (@size bytes)
 * that match @day and @month; returns 0, or 10 when out of memory.
 */
int get_events (char ***list, const HijriEvent *table, size_t size, int day, int month);

/* Umm al-Qura calendar.  G2H converts Gregorian to Hijri and returns 1,
 * or 0 when the date lies outside the table or the month outside 1 to 12
 * (the record is then cleared).  H2G converts Hijri to Gregorian, with
 * the year held inside 1420 to 1450, and Hsub2G gives the first day of a
 * Hijri month; both return 1 (H2G 0 for a month it cannot bring into 1 to
 * 12).  Their event lists are empty. */
/**
 * G2H:
 * @cd: the record filled with the Umm al-Qura date
 * @day: the Gregorian day of the month
 * @month: the Gregorian month, 1 to 12
 * @year: the Gregorian year
 *
 * The Umm al-Qura date of a Gregorian date.
 */
int G2H (ConvertedDate *cd, int day, int month, int year);
/**
 * H2G:
 * @cd: the record filled with the Gregorian date
 * @day: the Umm al-Qura day of the month
 * @month: the Umm al-Qura month
 * @year: the Umm al-Qura year, held inside 1420 to 1450
 *
 * The Gregorian date of an Umm al-Qura date.
 */
int H2G (ConvertedDate *cd, int day, int month, int year);
/**
 * Hsub2G:
 * @cd: the record filled with the Gregorian date
 * @month: the Umm al-Qura month; 0 or less counts as 12, 13 or more as 1
 * @year: the Umm al-Qura year, held inside 1420 to 1450
 */
int Hsub2G (ConvertedDate *cd, int month, int year);
/**
 * HCalendarToJD:
 * @year: the Hijri year
 * @month: the Hijri month
 * @day: the Hijri day of the month
 *
 * The Julian day of a date of the mean Hijri calendar (months of 29.530589 days), with its fraction.
 */
double HCalendarToJD (int year, int month, int day);
/**
 * HCalendarToJDA:
 * @year: the Umm al-Qura year
 * @month: the Umm al-Qura month
 * @day: the Umm al-Qura day of the month
 *
 * The Julian day of an Umm al-Qura date, a whole number; outside the table that of the mean calendar,
 * cut to a whole day.
 */
double HCalendarToJDA (int year, int month, int day);
/**
 * JDToHCalendar:
 * @jd: a Julian day
 * @cd: the record whose day, month and year are set
 *
 * The mean-calendar Hijri date of Julian day @jd into day, month, year.
 */
void JDToHCalendar (double jd, ConvertedDate *cd);
/* The Umm al-Qura date of Julian day @jd; 0, 0, 0 outside the table. */
/**
 * JDToHACalendar:
 * @jd: a Julian day
 * @year: (out): where the year is put
 * @month: (out): where the month is put
 * @day: (out): where the day is put
 */
void JDToHACalendar (double jd, int *year, int *month, int *day);
/**
 * GCalendarToJD:
 * @year: the Gregorian year
 * @month: the Gregorian month
 * @day: the day of the month, with the fraction of the day
 *
 * The Julian day of a Gregorian date.
 */
double GCalendarToJD (int year, int month, double day);
/* The Gregorian date of @jd into day, month, year; returns the hours of
 * the day fraction. */
/**
 * JDToGCalendar:
 * @jd: a Julian day
 * @cd: the record whose day, month and year are set
 */
double JDToGCalendar (double jd, ConvertedDate *cd);
/**
 * GDateAjust:
 * @cd: a record whose day, month and year are brought into range
 *
 * Carries a day or month outside its range into the months and years around it.
 */
void GDateAjust (ConvertedDate *cd);
/**
 * GLeapYear:
 * @year: a Gregorian year
 *
 * Whether @year is a Gregorian leap year.
 */
int GLeapYear (int year);
/**
 * HMonthLength:
 * @year: an Umm al-Qura year, 1420 to 1450
 * @month: the month, 1 to 12
 *
 * The days of the month, 29 or 30; 0 outside the table or for another month.
 */
int HMonthLength (int year, int month);
/**
 * HYearLength:
 * @year: an Umm al-Qura year, 1420 to 1450
 *
 * The days of the year; 0 outside the table.
 */
int HYearLength (int year);
/**
 * DayinYear:
 * @year: an Umm al-Qura year, 1420 to 1450
 * @month: the month, 1 to 12
 * @day: the day of the month
 *
 * The position of the day in its year, counted from 1; 0 outside the table.
 */
int DayinYear (int year, int month, int day);
/**
 * IsValid:
 * @year: an Umm al-Qura year
 * @month: the month
 * @day: the day of the month
 *
 * Whether the date exists in the Umm al-Qura table.
 */
int IsValid (int year, int month, int day);
/**
 * DayWeek:
 * @jd: a whole Julian day
 *
 * The day of the week of @jd, 0 (Sunday) to 6.
 */
int DayWeek (long jd);
/**
 * ip:
 * @x: a number
 *
 * @x cut toward 0 to a whole number.
 */
long ip (double x);
/**
 * mod:
 * @a: the dividend
 * @b: the divisor
 *
 * The remainder of @a by @b, taken with the floor of the quotient, cut toward 0 to a whole number.
 */
int mod (double a, double b);
/**
 * divf:
 * @a: the dividend
 * @b: the divisor
 *
 * The floor of @a / @b.
 */
float divf (float a, float b);

G_END_DECLS

#endif
