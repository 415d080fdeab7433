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
 */
int h_date (ConvertedDate *cd, int day, int month, int year);
/**
 * g_date:
 */
int g_date (ConvertedDate *cd, int day, int month, int year);
int h_leapyear (int year);
int h_numdays (int month, int year);
int h_absolute (int day, int month, int year);
int g_numdays (int month, int year);
int g_absolute (int day, int month, int year);
/**
 * fill_datestruct:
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
int G2H (ConvertedDate *cd, int day, int month, int year);
int H2G (ConvertedDate *cd, int day, int month, int year);
/**
 * Hsub2G:
 */
int Hsub2G (ConvertedDate *cd, int month, int year);
double HCalendarToJD (int year, int month, int day);
double HCalendarToJDA (int year, int month, int day);
/**
 * JDToHCalendar:
 *
 * The mean-calendar Hijri date of Julian day @jd into day, month, year.
 */
void JDToHCalendar (double jd, ConvertedDate *cd);
/* The Umm al-Qura date of Julian day @jd; 0, 0, 0 outside the table. */
/**
 * JDToHACalendar:
 * @year: (out): where the year is put
 * @month: (out): where the month is put
 * @day: (out): where the day is put
 */
void JDToHACalendar (double jd, int *year, int *month, int *day);
double GCalendarToJD (int year, int month, double day);
/* The Gregorian date of @jd into day, month, year; returns the hours of
 * the day fraction. */
/**
 * JDToGCalendar:
 */
double JDToGCalendar (double jd, ConvertedDate *cd);
/**
 * GDateAjust:
 */
void GDateAjust (ConvertedDate *cd);
int GLeapYear (int year);
int HMonthLength (int year, int month);
int HYearLength (int year);
int DayinYear (int year, int month, int day);
int IsValid (int year, int month, int day);
int DayWeek (long jd);
long ip (double x);
int mod (double a, double b);
float divf (float a, float b);

G_END_DECLS

#endif
