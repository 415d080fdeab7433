// Hijri calendars: the arithmetic calendar and the Umm al-Qura table.
#include <xeumber/lopim-hijri.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Converts dates between the Gregorian calendar and two Hijri ones. h_date and g_date go through a
// day number counted from 1 January of year 1 and use a 30-year leap cycle; G2H and H2G go through
// Julian days and a table of month lengths for 1420 to 1450. Each fills a ConvertedDate owned by
// the caller, whose names point into the constant arrays here, while its event list is a newly
// allocated array ended by NULL. The two pairs report differently: h_date and g_date return 0 for
// success, G2H and H2G return 1.
const char *const h_month[14] = { "skip", "Muharram", "Safar", "Rabi I", "Rabi II", "Jumada I", "Jumada II",
  "Rajab", "Shaaban", "Ramadan", "Shawwal", "Thul-Qiaadah", "Thul-Hijja", NULL };
const char *const h_month_short[14]
    = { "skip", "Muh", "Saf", "Rb1", "Rb2", "Jm1", "Jm2", "Raj", "Sha", "Ram", "Sha", "Qid", "Hij", NULL };
// Slot 0 is a filler so that month numbers 1 to 12 index the array directly.
const char *const g_month[14] = { "skip", "January", "February", "March", "April", "May", "June", "July",
  "August", "September", "October", "November", "December", NULL };
const char *const g_month_short[14]
    = { "skip", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", NULL };
// Weekday arrays start at 0 with Sunday, as the remainders computed from day numbers do.
const char *const h_day[8] = { "Ahad", "Ithnain", "Thulatha", "Arbiaa", "Khamees", "Jumaa", "Sabt", NULL };
const char *const h_day_short[8] = { "Ahd", "Ith", "Tha", "Arb", "Kha", "Jum", "Sab", NULL };
const char *const g_day[8]
    = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", NULL };
const char *const g_day_short[8] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", NULL };

// A day may have several rows, such as 27 Rajab; get_events returns all of them in table order.
const HijriEvent h_events_table[33] = {
  { 1, 1, "Islamic New Year" },
  { 15, 1, "Battle of Qadisiah (14 A.H)" },
  { 10, 1, "Aashura" },
  { 10, 2, "Start of Caliphate of Umar Ibn Abd Al-Aziz (99 A.H)" },
  { 4, 3, "Start of the Islamic calendar by Umar Ibn Al-Khattab (16 A.H)" },
  { 12, 3, "Birth of the Prophet (PBUH)" },
  { 20, 3, "Liberation of Bait Al-Maqdis by Umar Ibn Al-Khattab (15 A.H)" },
  { 25, 4, "Battle of Hitteen (583 A.H)" },
  { 5, 5, "Battle of Muatah (8 A.H)" },
  { 27, 7, "Liberation of Bait Al-Maqdis from the crusaders by Salahuddin" },
  { 27, 7, "Al-Israa wa Al-Miaaraj" },
  { 1, 9, "First day of month-long Fasting" },
  { 17, 9, "Battle of Badr (2 A.H)" },
  { 21, 9, "Liberation of Makkah (8 A.H)" },
  { 21, 9, "Quran Revealed - day #1" },
  { 22, 9, "Quran Revealed - day #2" },
  { 23, 9, "Quran Revealed - day #3" },
  { 24, 9, "Quran Revealed - day #4" },
  { 25, 9, "Quran Revealed - day #5" },
  { 26, 9, "Quran Revealed - day #6" },
  { 27, 9, "Quran Revealed - day #7" },
  { 28, 9, "Quran Revealed - day #8" },
  { 29, 9, "Quran Revealed - day #9" },
  { 1, 10, "Eid Al-Fitr" },
  { 6, 10, "Battle of Uhud (3 A.H)" },
  { 10, 10, "Battle of Hunian (8 A.H)" },
  { 8, 12, "Hajj to Makkah - day #1" },
  { 9, 12, "Hajj to Makkah - day #2" },
  { 9, 12, "Day of Arafah" },
  { 10, 12, "Hajj to Makkah - day #3" },
  { 10, 12, "Eid Al-Adhaa - day #1" },
  { 11, 12, "Eid Al-Adhaa - day #2" },
  { 12, 12, "Eid Al-Adhaa - day #3" },
};

// The day number of 1 Muharram of year 1, equal to h_absolute (1, 1, 1).
const int HijriEpoch = 227015;
const int GregorianEpoch = 1;

// Slots 0 and 13 repeat December and January for the neighbouring years. February has 28 days
// here; GDateAjust adds the leap day.
const short gmonth[14] = { 31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31 };
const short smonth[14] = { 31, 30, 30, 30, 30, 30, 29, 31, 31, 31, 31, 31, 30, 0 };

// One number per year from FIRST_YEAR. The low 12 bits give the month lengths, the part above them
// shifts the start of the year; HMonthLength and HCalendarToJDA take them apart.
const int MonthMap[31] = { 19410, 19396, 19337, 19093, 13613, 13741, 15210, 18132, 19913, 19858, 19110, 18774,
  12974, 13677, 13162, 15189, 19114, 14669, 13469, 14685, 12986, 13749, 17834, 15701, 19098, 14638, 12910,
  13661, 15066, 18132, 18085 };

namespace {

// These limits guard every index into MonthMap, whose 31 entries are 1450 - 1420 + 1. Adding years
// means changing both.
constexpr int FIRST_YEAR = 1420;
constexpr int LAST_YEAR = 1450;

// C++ division drops towards zero; this one rounds down, so -1 / 30 gives -1. The day formulas
// need that for years before the epoch.
long
floor_div (long a, long b)
{
  long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0)))
    q--;
  return q;
}

// The result is never negative for a positive b: floor_mod (-1, 7) is 6, which keeps weekdays
// valid for early dates.
long
floor_mod (long a, long b)
{
  return a - b * floor_div (a, b);
}

bool
in_table (int year)
{
  return year >= FIRST_YEAR && year <= LAST_YEAR;
}

// An empty event list; NULL (after telling so) when out of memory.
char **
no_events (void)
{
  // One zeroed pointer is a complete list, with its end marker and no entries.
  char **list = static_cast<char **> (calloc (1, sizeof (char *)));
  if (!list)
    printf ("%s: Exiting, can't malloc/attain memory !\n", "hijri");
  return list;
}

void
next_month (int &year, int &month)
{
  if (++month > 12)
    {
      month = 1;
      year++;
    }
}

void
previous_month (int &year, int &month)
{
  if (--month < 1)
    {
      month = 12;
      year--;
    }
}

// The Umm al-Qura date of the Julian day @n (an integer at noon): the
// mean-calendar estimate corrected by the table; false outside the table.
bool
umm_alqura_date (long n, int *year, int *month, int *day)
{
  // The first and last day the table covers, both included. The test keeps the corrections below
  // from walking out of the table.
  long first = (long) HCalendarToJDA (FIRST_YEAR, 1, 1);
  long last = (long) HCalendarToJDA (LAST_YEAR, 12, 1) + HMonthLength (LAST_YEAR, 12) - 1;
  if (n < first || n > last)
    return false;
  ConvertedDate h;
  JDToHCalendar ((double) n, &h);
  // Near the edges the mean calendar can land in the year next to the table. It is pulled back
  // first, because HMonthLength gives 0 out there and the loops could no longer reduce the day.
  if (h.year < FIRST_YEAR)
    {
      h.year = FIRST_YEAR;
      h.month = 1;
      h.day = 1;
    }
  else if (h.year > LAST_YEAR)
    {
      h.year = LAST_YEAR;
      h.month = 12;
      h.day = 1;
    }
  // Adds the distance between the wanted day and the table's day for the estimate. The day may now
  // be too large or below 1, which the two loops carry into other months.
  h.day += (int) (n - (long) HCalendarToJDA (h.year, h.month, h.day));
  while (h.day > HMonthLength (h.year, h.month))
    {
      h.day -= HMonthLength (h.year, h.month);
      next_month (h.year, h.month);
    }
  while (h.day < 1)
    {
      // The month must step back before its length is added, since the days borrowed are those of
      // the earlier month.
      previous_month (h.year, h.month);
      h.day += HMonthLength (h.year, h.month);
    }
  *year = h.year;
  *month = h.month;
  *day = h.day;
  return true;
}

// The Gregorian first day of Hijri month @month of @year, both already
// brought into range; returns the weekday.
int
first_of_month (ConvertedDate *cd, int month, int year)
{
  double jd = HCalendarToJDA (year, month, 1);
  JDToGCalendar (jd, cd);
  // Julian day 2451545, 1 January 2000, gives 2451546 % 7 = 6, a Saturday.
  return (int) (((long) jd + 1) % 7);
}

// Expects month 1 to 12 and a year inside the table. It finds the Gregorian date of the month's
// first day and counts on from there, so day 30 of a 29-day month gives the same date as the first
// of the next month.
void
umm_alqura_to_gregorian (ConvertedDate *cd, int day, int month, int year)
{
  int weekday = first_of_month (cd, month, year);
  cd->day += day - 1;
  GDateAjust (cd);
  cd->weekday = (weekday + day - 1) % 7;
  cd->frm_numdays = HMonthLength (year, month);
  cd->to_numdays = g_numdays (cd->month, cd->year);
  // Month 13 falls to the default of g_numdays, 31 days, which is right for January.
  cd->to_numdays2 = g_numdays (cd->month + 1, cd->year);
  cd->units = "A.D";
  fill_datestruct (cd, cd->weekday, month, cd->month, h_day, h_day_short, h_month, h_month_short, g_day,
      g_day_short, g_month, g_month_short);
  cd->event = no_events ();
}

// Years outside the table are computed as its nearest year, so 1500 gives a date of 1450.
int
clamp_year (int year)
{
  return year < FIRST_YEAR ? FIRST_YEAR : year > LAST_YEAR ? LAST_YEAR : year;
}

} // namespace

// Year 2 gives 36, remainder 6, a leap year; year 1 gives 25 and is not.
int
h_leapyear (int year)
{
  // The years whose 30-year cycle position leaves a remainder below 11,
  // counted the same way for years before the epoch.
  return floor_mod (14 + 11L * year, 30) < 11;
}

int
h_numdays (int month, int year)
{
  // Odd months have 30 days and even ones 29. Month 13 counts as odd and so stands for the next
  // Muharram, which h_date relies on.
  if (month % 2 == 1 || month % 2 == -1)
    return 30;
  if (month == 12 && h_leapyear (year))
    return 30;
  return 29;
}

int
h_absolute (int day, int month, int year)
{
  // Each month counts 29 days plus one for every odd month passed, each year 354 plus the leap
  // days so far. The long factors and floor_div keep the sum right for years of 0 and below.
  return (int) (day + 29L * (month - 1) + floor_div (month, 2) + 354L * (year - 1)
                + floor_div (3 + 11L * year, 30) + 227014);
}

int
g_numdays (int month, int year)
{
  switch (month)
    {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
      case 2: {
        int y = std::abs (year);
        // The sign is dropped because only divisibility matters; year 0 is a leap year.
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 29 : 28;
      }
    default:
      return 31;
    }
}

int
g_absolute (int day, int month, int year)
{
  long n = day;
  for (int m = 1; m < month; m++)
    n += g_numdays (m, year);
  long y = year - 1L;
  // Adds the days and leap days of the completed years. For 1 January 2000 this gives 1 + 729635 +
  // 499 - 19 + 4 = 730120.
  n += 365 * y + floor_div (y, 4) - floor_div (y, 100) + floor_div (y, 400);
  return (int) n;
}

// Stores pointers into the name arrays without copying, so the arrays must outlive cd. The numbers
// are checked before they serve as indexes, and a failed check leaves the names as they were.
void
fill_datestruct (ConvertedDate *cd, int weekday, int frm_month, int to_month, const char *const *frm_dname,
    const char *const *frm_dname_sh, const char *const *frm_mname, const char *const *frm_mname_sh,
    const char *const *to_dname, const char *const *to_dname_sh, const char *const *to_mname,
    const char *const *to_mname_sh)
{
  g_return_if_fail (cd != NULL);
  g_return_if_fail (weekday >= 0 && weekday <= 6);
  g_return_if_fail (frm_month >= 1 && frm_month <= 12);
  g_return_if_fail (to_month >= 1 && to_month <= 12);
  cd->frm_dname = frm_dname[weekday];
  cd->frm_dname_sh = frm_dname_sh[weekday];
  cd->frm_mname = frm_mname[frm_month];
  cd->frm_mname_sh = frm_mname_sh[frm_month];
  cd->to_dname = to_dname[weekday];
  cd->to_dname_sh = to_dname_sh[weekday];
  cd->to_mname = to_mname[to_month];
  cd->to_mname_sh = to_mname_sh[to_month];
  // The month after the converted one, with December followed by January; it goes with
  // to_numdays2.
  cd->to_mname2 = to_mname[to_month == 12 ? 1 : to_month + 1];
}

// Finds the events of a day in two passes, first counting and then filling. Returns 0, or 10 with
// *list untouched when an argument is bad or memory runs out. size is in bytes, not rows.
int
get_events (char ***list, const HijriEvent *table, size_t size, int day, int month)
{
  g_return_val_if_fail (list != NULL, 10);
  g_return_val_if_fail (table != NULL || size == 0, 10);
  size_t rows = size / sizeof (HijriEvent);
  size_t count = 0;
  for (size_t i = 0; i < rows; i++)
    if (table[i].day == day && table[i].month == month)
      count++;
  // The extra slot holds the closing NULL, so a day without events still gives a valid, empty
  // list.
  char **events = static_cast<char **> (malloc ((count + 1) * sizeof (char *)));
  if (!events)
    {
      printf ("%s: Exiting, can't malloc/attain memory !\n", "hijri");
      return 10;
    }
  size_t k = 0;
  for (size_t i = 0; i < rows; i++)
    if (table[i].day == day && table[i].month == month)
      events[k++] = const_cast<char *> (table[i].text);
  events[k] = NULL;
  *list = events;
  return 0;
}

/* Whether the day numbers of DAY in YEAR fit an int: day numbers count
 * from the start of the era, and beyond these years and days they would
 * wrap (and the searches for the year would run for ever). */
static gboolean
in_day_range (int day, int year)
{
  // Five million years are about 1.83e9 days, which with ten million more still lies below the int
  // limit of about 2.15e9.
  const int max_year = 5000000, max_day = 10000000;
  return year > -max_year && year < max_year && day > -max_day && day < max_day;
}

// Converts through the day number n. For 1 January 2000 n is 730120, the year search starts at
// 1417 and stops at 1420, and day 260 of that year is 24 Ramadan.
int
h_date (ConvertedDate *cd, int day, int month, int year)
{
  g_return_val_if_fail (cd != NULL, 1);
  g_return_val_if_fail (month >= 1 && month <= 12, 1);
  g_return_val_if_fail (in_day_range (day, year), 1);
  // Input years have no zero, so -1 becomes 0 and the arithmetic runs without a gap.
  int y = year < 0 ? year + 1 : year;
  int n = g_absolute (day, month, y);
  int hy;
  if (n > 227014)
    {
      // 355 is the longest Hijri year, so the estimate is not too high and the search only has to
      // go up.
      hy = (int) floor_div (n - 227016L, 355);
      while (h_absolute (1, 1, hy + 1) <= n)
        hy++;
    }
  else
    {
      hy = 0;
      while (h_absolute (1, 1, hy) > n)
        hy--;
    }
  int hm = 1;
  // Moves on while the last day of month hm is still before n; stopping at 12 leaves the rest of
  // the year to the last month.
  while (hm < 12 && h_absolute (h_numdays (hm, hy), hm, hy) < n)
    hm++;
  cd->day = n - h_absolute (1, hm, hy) + 1;
  cd->month = hm;
  // Year 0 of the arithmetic is 1 B.H., year -1 is 2 B.H.
  cd->year = hy > 0 ? hy : 1 - hy;
  cd->units = hy > 0 ? "A.H" : "B.H";
  cd->weekday = (int) floor_mod (n, 7);
  cd->frm_numdays = g_numdays (month, y);
  cd->to_numdays = h_numdays (hm, hy);
  cd->to_numdays2 = h_numdays (hm + 1, hy);
  fill_datestruct (cd, cd->weekday, month, hm, g_day, g_day_short, g_month, g_month_short, h_day, h_day_short,
      h_month, h_month_short);
  // By now the date fields are filled, so a return of 10 concerns only the event list.
  return get_events (&cd->event, h_events_table, sizeof h_events_table, cd->day, cd->month);
}

int
g_date (ConvertedDate *cd, int day, int month, int year)
{
  g_return_val_if_fail (cd != NULL, 1);
  g_return_val_if_fail (month >= 1 && month <= 12, 1);
  g_return_val_if_fail (in_day_range (day, year), 1);
  int y = year < 0 ? year + 1 : year;
  int n = h_absolute (day, month, y);
  // Dividing by the longest year gives too low a year after the era and can give too high a one
  // before it, so the search goes down first and then up.
  int gy = (int) floor_div (n, 366);
  while (g_absolute (1, 1, gy) > n)
    gy--;
  while (g_absolute (1, 1, gy + 1) <= n)
    gy++;
  int gm = 1;
  while (gm < 12 && g_absolute (g_numdays (gm, gy), gm, gy) < n)
    gm++;
  cd->day = n - g_absolute (1, gm, gy) + 1;
  cd->month = gm;
  cd->year = gy > 0 ? gy : 1 - gy;
  cd->units = gy > 0 ? "A.D" : "B.C";
  cd->weekday = (int) floor_mod (n, 7);
  cd->frm_numdays = h_numdays (month, y);
  cd->to_numdays = g_numdays (gm, gy);
  cd->to_numdays2 = g_numdays (gm + 1, gy);
  fill_datestruct (cd, cd->weekday, month, gm, h_day, h_day_short, h_month, h_month_short, g_day, g_day_short,
      g_month, g_month_short);
  // No Gregorian events are listed; the empty list lets callers walk it as they do after h_date.
  cd->event = no_events ();
  return cd->event ? 0 : 10;
}

// Reads bit month - 1 of the year's entry: set means 30 days, clear 29. For 1420, 19410 % 4096 is
// 3026, an even number, so month 1 has 29 days; bit 1 is set, so month 2 has 30. Returns 0 outside
// the table.
int
HMonthLength (int year, int month)
{
  if (!in_table (year) || month < 1 || month > 12)
    return 0;
  return ((MonthMap[year - FIRST_YEAR] % 4096) >> (month - 1)) & 1 ? 30 : 29;
}

int
HYearLength (int year)
{
  int sum = 0;
  for (int m = 1; m <= 12; m++)
    sum += HMonthLength (year, m);
  return sum;
}

// Counts from 1 within the Hijri year: 1 Rabi I 1420 gives 29 + 30 + 1 = 60. The day itself is not
// checked, and a year outside the table gives 0.
int
DayinYear (int year, int month, int day)
{
  if (!in_table (year))
    return 0;
  int n = day;
  for (int m = 1; m < month && m <= 12; m++)
    n += HMonthLength (year, m);
  return n;
}

int
IsValid (int year, int month, int day)
{
  return month >= 1 && month <= 12 && in_table (year) && day >= 1 && day <= HMonthLength (year, month);
}

double
HCalendarToJD (int year, int month, int day)
{
  // Uses mean lengths, 354.367068 being twelve times 29.530589, so the result usually has a
  // fraction and can differ from the table by some days.
  return (year - 1) * 354.367068 + (month - 1) * 29.530589 + day - 1 + 1948439;
}

double
HCalendarToJDA (int year, int month, int day)
{
  // Outside the table only the mean calendar is known.
  if (!in_table (year))
    return std::trunc (HCalendarToJD (year, month, day));
  // Starts from the mean new year, less three days, plus the table's shift. For 1420 this is
  // 2451285 - 3 + 4 = 2451286, the Julian day at noon of 17 April 1999.
  double jd = day - 1 + std::trunc (HCalendarToJD (year, 1, 1)) - 3 + MonthMap[year - FIRST_YEAR] / 4096;
  for (int m = 1; m < month && m <= 12; m++)
    jd += HMonthLength (year, m);
  return jd;
}

// Inverts the mean calendar only and sets just day, month and year; umm_alqura_date corrects the
// estimate with the table.
void
JDToHCalendar (double jd, ConvertedDate *cd)
{
  g_return_if_fail (cd != NULL);
  double d = jd - 1948439;
  double a = mod (d, 354.367068);
  cd->day = mod (a + 0.5, 29.530589) + 1;
  cd->month = (int) std::trunc (a / 29.530589 + 1);
  // a was rounded down to whole days, so d - a lies at or just above a whole number of mean years,
  // and trunc recovers that number.
  cd->year = (int) std::trunc ((d - a) / 354.367068 + 1);
  if (cd->day > 30)
    {
      cd->day -= 30;
      cd->month++;
    }
  if (cd->month > 12)
    {
      cd->month -= 12;
      cd->year++;
    }
}

void
JDToHACalendar (double jd, int *year, int *month, int *day)
{
  g_return_if_fail (year != NULL);
  g_return_if_fail (month != NULL);
  g_return_if_fail (day != NULL);
  // Julian days begin at noon; adding a half before floor gives both halves of a civil day the
  // same number. Outside the table all three results are 0.
  if (!umm_alqura_date ((long) std::floor (jd + 0.5), year, month, day))
    *year = *month = *day = 0;
}

// The day may carry a fraction: 1.0 is midnight and 1.5 noon. The Gregorian rule applies to all
// dates, with no switch to the Julian calendar.
double
GCalendarToJD (int year, int month, double day)
{
  if (month <= 2)
    {
      year--;
      month += 12;
    }
  int a = year / 100;
  int b = 2 - a + a / 4;
  return ip (365.25 * (year + 4716)) + ip (30.6001 * (month + 1)) + day + b - 1524.5;
}

// Sets only day, month and year of cd and returns the hours since midnight. Like GCalendarToJD it
// treats all dates as Gregorian.
double
JDToGCalendar (double jd, ConvertedDate *cd)
{
  g_return_val_if_fail (cd != NULL, 0);
  double z = std::floor (jd + 0.5);
  double f = jd + 0.5 - z;
  double alpha = std::trunc ((z - 1867216.25) / 36524.25);
  double a = z + 1 + alpha - std::trunc (alpha / 4);
  double b = a + 1524;
  double c = std::trunc ((b - 122.1) / 365.25);
  double d = std::trunc (365.25 * c);
  double e = std::trunc ((b - d) / 30.6001);
  cd->day = (int) std::trunc (b - d - std::floor (30.6001 * e) + f);
  cd->month = (int) (e < 14 ? e - 1 : e - 13);
  cd->year = (int) (cd->month > 2 ? c - 4716 : c - 4715);
  return 24 * f;
}

int
GLeapYear (int year)
{
  return year % 100 != 0 ? year % 4 == 0 : year % 400 == 0;
}

void
GDateAjust (ConvertedDate *cd)
{
  g_return_if_fail (cd != NULL);
  auto length = [] (int month, int year) { return gmonth[month] + (month == 2 && GLeapYear (year) ? 1 : 0); };
  // Months come into range first, because the day loops use them to index gmonth.
  while (cd->month <= 0)
    {
      cd->month += 12;
      cd->year--;
    }
  while (cd->month > 12)
    {
      cd->month -= 12;
      cd->year++;
    }
  while (cd->day <= 0)
    {
      previous_month (cd->year, cd->month);
      cd->day += length (cd->month, cd->year);
    }
  // Each month is measured with its own year: 45 January 2000 becomes 14 February, and 29 February
  // is kept in leap years only.
  while (cd->day > length (cd->month, cd->year))
    {
      cd->day -= length (cd->month, cd->year);
      next_month (cd->year, cd->month);
    }
}

int
Hsub2G (ConvertedDate *cd, int month, int year)
{
  g_return_val_if_fail (cd != NULL, 1);
  year = clamp_year (year);
  if (month <= 0)
    month = 12;
  else if (month >= 13)
    month = 1;
  // With day 1 this gives the Gregorian date on which the Hijri month begins.
  umm_alqura_to_gregorian (cd, 1, month, year);
  return 1;
}

int
H2G (ConvertedDate *cd, int day, int month, int year)
{
  g_return_val_if_fail (cd != NULL, 0);
  if (day > 30)
    {
      day = 1;
      month++;
    }
  else if (day < 1)
    {
      day = 1;
      month--;
    }
  // Comes after the day step, which may have moved the month to 13 or 0.
  if (month > 12)
    {
      month = 1;
      year++;
    }
  else if (month < 1)
    {
      month = 12;
      year--;
    }
  g_return_val_if_fail (month >= 1 && month <= 12, 0);
  // The year is limited last, since the carries above may have pushed it out of the table.
  umm_alqura_to_gregorian (cd, day, month, clamp_year (year));
  return 1;
}

int
G2H (ConvertedDate *cd, int day, int month, int year)
{
  g_return_val_if_fail (cd != NULL, 0);
  g_return_val_if_fail (month >= 1 && month <= 12, 0);
  // Half a day moves midnight to noon, where Julian days are whole; lround then removes any
  // rounding error.
  long n = std::lround (GCalendarToJD (year, month, day + 0.5));
  int hy, hm, hd;
  if (!umm_alqura_date (n, &hy, &hm, &hd))
    {
      // A date outside the table leaves every field zero, so names and event list read as NULL.
      memset (cd, 0, sizeof *cd);
      return 0;
    }
  cd->day = hd;
  cd->month = hm;
  cd->year = hy;
  cd->units = "A.H";
  // At midnight the Julian day ends in .5, so adding 2 and truncating gives the noon number plus
  // one, the same weekday rule as in first_of_month.
  cd->weekday = (int) (((long) std::trunc (GCalendarToJD (year, month, day) + 2)) % 7);
  cd->frm_numdays = g_numdays (month, year);
  cd->to_numdays = HMonthLength (hy, hm);
  int ny = hy, nm = hm;
  next_month (ny, nm);
  // After the last month of 1450 this is 0, because the next year has no table entry.
  cd->to_numdays2 = HMonthLength (ny, nm);
  fill_datestruct (cd, cd->weekday, month, hm, g_day, g_day_short, g_month, g_month_short, h_day, h_day_short,
      h_month, h_month_short);
  cd->event = no_events ();
  return 1;
}

// Takes the Julian day number at noon and returns 0 for Sunday; negative numbers work too.
int
DayWeek (long jd)
{
  return (int) floor_mod (jd + 1, 7);
}

long
ip (double x)
{
  return (long) std::trunc (x);
}

// The remainder is made non-negative for a positive b and then cut to whole days: mod (-1,
// 354.367068) is 353.
int
mod (double a, double b)
{
  double q = std::trunc (a / b);
  if (a - q * b < 0)
    q -= 1;
  return (int) std::trunc (a - q * b);
}

// Rounds the quotient down, so -7 by 2 gives -4, in float precision of about seven digits.
float
divf (float a, float b)
{
  return std::floor (a / b);
}
