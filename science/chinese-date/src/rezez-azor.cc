// The Chinese lunar date.
#include <xejuvant/rezez-azor.h>

#include <dlfcn.h>
#include <glib/gi18n-lib.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

#include "tables.inc"

// Minutes from Xiaohan to each of the 24 solar terms.
const int term_minutes[24] = { 0, 21208, 42467, 63836, 85337, 107014, 128867, 150921, 173149, 195551, 218072,
  240693, 263343, 285989, 308563, 331033, 353350, 375494, 397447, 419210, 440795, 462224, 483532, 504758 };

// N_ marks a text for the catalogue and leaves it as it is; name() translates it when it is used,
// so these tables can be constant.
const char *const stems[10] = { N_ ("Jiǎ"), N_ ("Yǐ"), N_ ("Bǐng"), N_ ("Dīng"), N_ ("Wù"), N_ ("Jǐ"),
  N_ ("Gēng"), N_ ("Xīn"), N_ ("Rén"), N_ ("Guǐ") };
const char *const branches[12] = { N_ ("Zǐ"), N_ ("Chǒu"), N_ ("Yín"), N_ ("Mǎo"), N_ ("Chén"), N_ ("Sì"),
  N_ ("Wǔ"), N_ ("Wèi"), N_ ("Shēn"), N_ ("Yǒu"), N_ ("Xū"), N_ ("Hài") };
const char *const animals[12] = { N_ ("Mouse"), N_ ("Ox"), N_ ("Tiger"), N_ ("Rabbit"), N_ ("Dragon"),
  N_ ("Snake"), N_ ("Horse"), N_ ("Goat"), N_ ("Monkey"), N_ ("Rooster"), N_ ("Dog"), N_ ("Pig") };
const char *const months[12] = { N_ ("Jan"), N_ ("Feb"), N_ ("Mar"), N_ ("Apr"), N_ ("May"), N_ ("Jun"),
  N_ ("Jul"), N_ ("Aug"), N_ ("Sep"), N_ ("Oct"), N_ ("Nov"), N_ ("Dec") };
const char *const leap_prefix = N_ ("Rùn");
const char *const days_names[30] = { N_ ("Chūyī"), N_ ("Chūèr"), N_ ("Chūsān"), N_ ("Chūsì"), N_ ("Chūwǔ"),
  N_ ("Chūliù"), N_ ("Chūqī"), N_ ("Chūbā"), N_ ("Chūjiǔ"), N_ ("Chūshí"), N_ ("Shíyī"), N_ ("Shíèr"),
  N_ ("Shísān"), N_ ("Shísì"), N_ ("Shíwǔ"), N_ ("Shíliù"), N_ ("Shíqī"), N_ ("Shíbā"), N_ ("Shíjiǔ"),
  N_ ("Èrshí"), N_ ("Èryī"), N_ ("Èrèr"), N_ ("Èrsān"), N_ ("Èrsì"), N_ ("Èrwǔ"), N_ ("Èrliù"), N_ ("Èrqī"),
  N_ ("Èrbā"), N_ ("Èrjiǔ"), N_ ("Sānshí") };
const char *const digits[11] = { N_ ("líng"), N_ ("yī"), N_ ("èr"), N_ ("sān"), N_ ("sì"), N_ ("wǔ"),
  N_ ("liù"), N_ ("qī"), N_ ("bā"), N_ ("jiǔ"), N_ ("shí") };
const char *const term_names[24]
    = { N_ ("Xiǎohán"), N_ ("Dàhán"), N_ ("Lìchūn"), N_ ("Yǔshuǐ"), N_ ("Jīngzhé"), N_ ("Chūnfēn"),
        N_ ("Qīngmíng"), N_ ("Gǔyǔ"), N_ ("Lìxià"), N_ ("Xiǎomǎn"), N_ ("Mángzhòng"), N_ ("Xiàzhì"),
        N_ ("Xiǎoshǔ"), N_ ("Dàshǔ"), N_ ("Lìqīu"), N_ ("Chùshǔ"), N_ ("Báilòu"), N_ ("Qīufēn"),
        N_ ("Hánlòu"), N_ ("Shuāngjiàng"), N_ ("Lìdōng"), N_ ("Xiǎoxuě"), N_ ("Dàxuě"), N_ ("Dōngzhì") };

// The translated name at INDEX of a table of N, or "" outside it.
const char *
name (const char *const *table, int n, int index)
{
  // Index -1 gives "", which is what a date not yet set leads to: its month and day are 0 and the
  // callers subtract 1.
  return index >= 0 && index < n ? _ (table[index]) : "";
}

// C++ keeps the sign of the dividend, so -1 % 12 is -1; this returns 11, a valid table index.
// Years before 1900 need it.
int
mod (int a, int n)
{
  int r = a % n;
  return r < 0 ? r + n : r;
}

} // namespace

// A date and hour, or stem or branch indexes in the same fields.
struct RezezAzorRecord {
  guint year : 16;
  guint month : 4;
  guint day : 6;
  guint hour : 5;
  gint isleap;
};

struct _RezezAzorPrivate {
  // The records are allocated and freed as one group; a NULL here marks the whole date as
  // released.
  RezezAzorRecord *solar;
  RezezAzorRecord *lunar;
  // Year and month counted from the solar terms; the day and hour are copied from the lunar
  // record.
  RezezAzorRecord *lunar2;
  // gan and zhi hold the stem and branch indexes for the lunar year and month, gan2 and zhi2 those
  // for lunar2.
  RezezAzorRecord *gan;
  RezezAzorRecord *zhi;
  RezezAzorRecord *gan2;
  RezezAzorRecord *zhi2;
  // Days from 31 January 1900 to the solar date (the next day from 23:00).
  gint days;
  gint year_months[150];
  // Length in days of each lunar year, leap month included, worked out once when the object is
  // made.
  gint year_days[150];
  // Month lengths of the lunar year handled last, refilled by both setters. A leap month takes the
  // slot after its month and moves the later ones up by one.
  gint month_days[14]; // slots 1 to 13
  GKeyFile *holidays;
};

const guint rezez_azor_major_version = 2;
const guint rezez_azor_minor_version = 4;
const guint rezez_azor_micro_version = 0;

GQuark
rezez_azor_error_quark (void)
{
  return g_quark_from_static_string ("xejuvant-error-quark");
}

const gchar *
rezez_azor_check_version (gint required_major, gint required_minor, gint required_micro)
{
  // Copied to a signed variable so that a negative major asked for compares as smaller instead of
  // turning into a huge unsigned number.
  gint major = rezez_azor_major_version;
  // Minor and micro are folded into one number: version 2.4.0 gives 400. Asking for 2.3.9 gives
  // 309 and passes, 2.4.1 gives 401 and is refused.
  gint effective_micro = 100 * rezez_azor_minor_version + rezez_azor_micro_version;
  gint required_effective = 100 * required_minor + required_micro;
  if (required_major > major)
    return "RezezAzor version too old (major mismatch)";
  if (required_major < major)
    return "RezezAzor version too new (major mismatch)";
  if (required_effective < 0)
    return "RezezAzor version too new (micro mismatch)";
  if (required_effective > effective_micro)
    return "RezezAzor version too old (micro mismatch)";
  return NULL;
}

namespace {

// The folder that holds the installed library.
char *
library_directory (void)
{
  Dl_info info;
  // dladdr tells which loaded file contains this function's address, so the folder is found
  // wherever the library was installed. The caller frees the result.
  if (!dladdr (reinterpret_cast<void *> (&rezez_azor_new), &info) || !info.dli_fname)
    return NULL;
  return g_path_get_dirname (info.dli_fname);
}

// The installed data folder, found from the library's own folder.
char *
module_data_directory (void)
{
  char *libdir = library_directory ();
  if (!libdir)
    return NULL;
  char *relative = g_build_filename (libdir, XEJUVANT_RELATIVE_DATADIR, NULL);
  // Removes "." and ".." by text alone, without looking at the disk, so the path need not exist.
  char *dir = g_canonicalize_filename (relative, NULL);
  g_free (relative);
  g_free (libdir);
  return dir;
}

} // namespace

void
rezez_azor_init_i18n (void)
{
  // The first caller does the binding while other threads wait; the nonzero value set at the end
  // marks it as done.
  static gsize done = 0;
  if (g_once_init_enter (&done))
    {
      char *datadir = module_data_directory ();
      // Without a known library folder the configured path takes over. A NULL first part would end
      // the argument list of g_build_filename at once.
      char *localedir = g_build_filename (datadir ? datadir : XEJUVANT_CONFIGURED_DATADIR, "locale", NULL);
      bindtextdomain (GETTEXT_PACKAGE, localedir);
      bind_textdomain_codeset (GETTEXT_PACKAGE, "UTF-8");
      g_free (localedir);
      g_free (datadir);
      g_once_init_leave (&done, 1);
    }
}

G_DEFINE_TYPE_WITH_PRIVATE (RezezAzor, rezez_azor, G_TYPE_OBJECT)

namespace {

// Bit 15 stands for month 1 down to bit 4 for month 12; a set bit means 30 days. In 0x14004, bit
// 14 is set, so month 2 has 30 days and month 1 has 29.
int
month_length (guint32 info, int month)
{
  return (info & (0x10000 >> month)) ? 30 : 29;
}

// The low four bits hold the number of the month that the leap month follows, or 0 for none:
// 0x14004 gives 4.
int
leap_month (guint32 info)
{
  return info & 0xf;
}

int
leap_length (guint32 info)
{
  // Bit 16 gives the leap month's length, but counts only if there is one: 0x14004 gives 30,
  // 0x14000 gives 0.
  return leap_month (info) ? ((info & 0x10000) ? 30 : 29) : 0;
}

// Fills the month slots of lunar year index I; returns its leap month.
int
fill_month_days (RezezAzorPrivate *p, int i)
{
  guint32 info = year_info[i];
  int L = leap_month (info);
  int slot = 1;
  for (int m = 1; m <= 12; m++)
    {
      // With leap month 4, slots 1 to 4 are months 1 to 4, slot 5 is the leap month and slot 6 is
      // month 5.
      p->month_days[slot++] = month_length (info, m);
      if (m == L)
        p->month_days[slot++] = leap_length (info);
    }
  // A common year fills 12 slots; the last one is cleared because an earlier leap year may have
  // left a length there.
  if (slot == 13)
    p->month_days[13] = 0;
  return L;
}

// The folders searched for the holiday file: the installation's data
// folder, then the system's.
void
load_holidays (GKeyFile *keys)
{
  GPtrArray *dirs = g_ptr_array_new_with_free_func (g_free);
  char *own = module_data_directory ();
  // The array takes over this string and frees it with the copies added below.
  if (own)
    g_ptr_array_add (dirs, own);
  for (const char *const *d = g_get_system_data_dirs (); *d; d++)
    g_ptr_array_add (dirs, g_strdup (*d));

  char *found = NULL;
  for (guint i = 0; i < dirs->len && !found; i++)
    {
      // The plain name goes before the language variants, and an earlier folder before a later
      // one; the first file that exists ends the search.
      const char *dir = static_cast<const char *> (dirs->pdata[i]);
      char *path = g_build_filename (dir, "xejuvant", "holiday.dat", NULL);
      if (g_file_test (path, G_FILE_TEST_EXISTS))
        {
          found = path;
          break;
        }
      g_free (path);
      for (const char *const *lang = g_get_language_names (); *lang && !found; lang++)
        {
          // Passes names such as zh_CN and zh_CN.UTF-8; the first five characters are used, so
          // both lead to holiday.zh_CN. A bare "zh" is skipped.
          if (!g_str_has_prefix (*lang, "zh_") || strlen (*lang) <= 4)
            continue;
          char *base = g_strdup_printf ("holiday.%.5s", *lang);
          path = g_build_filename (dir, "xejuvant", base, NULL);
          g_free (base);
          if (g_file_test (path, G_FILE_TEST_EXISTS))
            found = path;
          else
            g_free (path);
        }
    }
  g_ptr_array_unref (dirs);
  // Without a file the key file stays empty and the date works on with its solar terms alone.
  if (!found)
    return;
  if (!g_key_file_load_from_file (keys, found, G_KEY_FILE_KEEP_COMMENTS, NULL))
    g_critical ("Format error \"%s\" !!!\n", found);
  g_free (found);
}

void
records_new (RezezAzorPrivate *p)
{
  p->solar = g_new0 (RezezAzorRecord, 1);
  p->lunar = g_new0 (RezezAzorRecord, 1);
  p->lunar2 = g_new0 (RezezAzorRecord, 1);
  p->gan = g_new0 (RezezAzorRecord, 1);
  p->zhi = g_new0 (RezezAzorRecord, 1);
  p->gan2 = g_new0 (RezezAzorRecord, 1);
  p->zhi2 = g_new0 (RezezAzorRecord, 1);
}

// g_clear_pointer leaves NULL behind, so running this from rezez_azor_free and again from finalize
// frees nothing twice.
void
records_free (RezezAzorPrivate *p)
{
  g_clear_pointer (&p->solar, g_free);
  g_clear_pointer (&p->lunar, g_free);
  g_clear_pointer (&p->lunar2, g_free);
  g_clear_pointer (&p->gan, g_free);
  g_clear_pointer (&p->zhi, g_free);
  g_clear_pointer (&p->gan2, g_free);
  g_clear_pointer (&p->zhi2, g_free);
  g_clear_pointer (&p->holidays, g_key_file_unref);
}

} // namespace

// Runs inside g_object_new. The records start zeroed, and a solar month of 0 is how the getters
// recognise a date that was not set.
static void
rezez_azor_init (RezezAzor *self)
{
  RezezAzorPrivate *p = static_cast<RezezAzorPrivate *> (rezez_azor_get_instance_private (self));
  self->priv = p;
  rezez_azor_init_i18n ();
  p->holidays = g_key_file_new ();
  records_new (p);
  load_holidays (p->holidays);
  for (int i = 0; i < 150; i++)
    {
      guint32 info = year_info[i];
      p->year_months[i] = leap_month (info) ? 13 : 12;
      // The leap month's length is the starting sum, 0 in a common year. Six months of 30 days and
      // six of 29 make 354; a leap month of 30 brings that to 384.
      int length = leap_length (info);
      for (int m = 1; m <= 12; m++)
        length += month_length (info, m);
      p->year_days[i] = length;
    }
}

static void
rezez_azor_finalize (GObject *object)
{
  records_free (REZEZ_AZOR (object)->priv);
  G_OBJECT_CLASS (rezez_azor_parent_class)->finalize (object);
}

static void
rezez_azor_class_init (RezezAzorClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = rezez_azor_finalize;
}

RezezAzor *
rezez_azor_new (void)
{
  return static_cast<RezezAzor *> (g_object_new (REZEZ_TYPE_AZOR, NULL));
}

void
rezez_azor_free (RezezAzor *date)
{
  g_return_if_fail (date != NULL);
  records_free (date->priv);
}

namespace {

// The date's records are there (rezez_azor_free has not released them).
bool
usable (RezezAzor *date)
{
  // The type check comes first because priv can be read only from a real date; after
  // rezez_azor_free the setters are refused here.
  return REZEZ_IS_AZOR (date) && date->priv->solar != NULL;
}

// The month must have been checked already, as GLib looks up its length. Leap years follow the
// Gregorian rule, so 29 February 1900 is refused.
bool
valid_day (int year, int month, int day, GError **error)
{
  if (day < 1 || day > g_date_get_days_in_month (static_cast<GDateMonth> (month), year))
    {
      g_set_error (error, REZEZ_AZOR_ERROR, REZEZ_AZOR_ERROR_DAY, _ ("Day out of range: \"%d\""), day);
      return false;
    }
  return true;
}

// Days from 31 January 1900 to a valid Gregorian date.
int
day_count (int year, int month, int day)
{
  GDate base, date;
  // A GDate on the stack holds garbage until it is cleared. With this base, 1 February 1900 gives
  // 1.
  g_date_clear (&base, 1);
  g_date_clear (&date, 1);
  g_date_set_dmy (&base, 31, G_DATE_JANUARY, 1900);
  g_date_set_dmy (&date, day, static_cast<GDateMonth> (month), year);
  return g_date_days_between (&base, &date);
}

// The Gregorian date DAYS after 31 January 1900 (before it when negative).
void
date_of_count (int days, int *year, int *month, int *day)
{
  GDate date;
  g_date_clear (&date, 1);
  g_date_set_dmy (&date, 31, G_DATE_JANUARY, 1900);
  // GLib's day counts are unsigned, so going back needs its own call. The case arises for the
  // first lunar day of 1900 at 23:00: -1 gives 30 January.
  if (days >= 0)
    g_date_add_days (&date, days);
  else
    g_date_subtract_days (&date, -days);
  *year = g_date_get_year (&date);
  *month = g_date_get_month (&date);
  *day = g_date_get_day (&date);
}

// The dates of the solar terms of one year, "%04d%02d%02d %s", kept for
// the year asked for last.
struct TermCache {
  int year = 0;
  char *entries[24] = {};
};
TermCache term_cache;

void
refresh_terms (int year)
{
  if (term_cache.year == year)
    return;
  for (int i = 0; i < 24; i++)
    {
      // For 1900 and the first term the sum is about 693966.087; its whole part less 365 is
      // GDate's day number 693601, which is 6 January 1900. The minutes are divided by 1440 to
      // give days.
      double ordinal = (year - 1900) * 365.2422 + 693966.08680556 + term_minutes[i] / 1440.0;
      GDate date;
      g_date_clear (&date, 1);
      g_date_set_julian (&date, static_cast<guint32> (ordinal) - 365);
      // Frees the previous year's text; on the first fill the entry is NULL, which g_free accepts.
      g_free (term_cache.entries[i]);
      term_cache.entries[i] = g_strdup_printf ("%04d%02d%02d %s", g_date_get_year (&date),
          g_date_get_month (&date), g_date_get_day (&date), _ (term_names[i]));
    }
  term_cache.year = year;
}

// The day of January of YEAR on which its first sectional term (Xiaohan)
// falls.
int
january_term_day (int year)
{
  // A table row runs from February to the following January, so January is the last column of the
  // previous year's row: for 1901 that is row 0, column 11.
  if (year >= 1901 && year - 1 - 1900 < 150)
    return jie_days[year - 1 - 1900][11];
  // January 1900 lies before the table: take the term's own date.
  refresh_terms (year);
  // Skips the four digits of the year and two of the month; atoi stops at the space after the day.
  return atoi (term_cache.entries[0] + 6);
}

// The caller must have set p->days and the solar hour. For month 1 of 1900 with days 0, the year
// gets stem 6 and branch 0 (Gēng Zǐ), the month 4 and 2 (Wù Yín), the day 0 and 4 (Jiǎ Chén).
void
fill_stems_and_branches (RezezAzorPrivate *p, int year, int month, RezezAzorRecord *gan, RezezAzorRecord *zhi)
{
  int e = year - 1900;
  // Months are numbered on through the years, 12 to a year; a leap month carries its month's
  // number and so shares its stem and branch.
  int n = 12 * e + month;
  gan->year = mod (e + 6, 10);
  zhi->year = mod (e, 12);
  gan->month = mod (n + 3, 10);
  zhi->month = mod (n + 1, 12);
  gan->day = mod (p->days, 10);
  zhi->day = mod (p->days + 4, 12);
  // Two hours share a branch, and the first pair spans midnight: 23 and 0 both give 0, 1 and 2
  // give 1.
  int h = ((p->solar->hour + 1) / 2) % 12;
  zhi->hour = h;
  gan->hour = mod (h + 12 * gan->day, 10);
}

// Stems and branches of both variants, from the lunar and solar records.
void
compute_cycles (RezezAzorPrivate *p)
{
  fill_stems_and_branches (p, p->lunar->year, p->lunar->month, p->gan, p->zhi);

  // Year from Lichun, months from the sectional terms.
  int y = p->solar->year, M = p->solar->month, d = p->solar->day;
  int year2, month2;
  if (M == 1)
    {
      // January belongs to the previous year in this count: month 11 before the term, month 12
      // from its day on.
      month2 = d < january_term_day (y) ? 11 : 12;
      year2 = y - 1;
    }
  else
    {
      // Column 0 is February. The row is in range because an accepted date in 2050 lies in
      // January, where lunar year 2049 ends, and so took the branch above.
      int t = jie_days[y - 1900][M - 2];
      month2 = d >= t ? M - 1 : M - 2;
      year2 = y;
      // Before the February term the old year still runs: with the term on the 4th, 3 February is
      // month 12 of the year before and 4 February is month 1.
      if (month2 == 0)
        {
          month2 = 12;
          year2 = y - 1;
        }
    }
  p->lunar2->year = year2;
  p->lunar2->month = month2;
  p->lunar2->day = p->lunar->day;
  p->lunar2->hour = p->lunar->hour;
  fill_stems_and_branches (p, year2, month2, p->gan2, p->zhi2);
}

bool
check_month_and_hour (int month, int *hour, GError **error)
{
  if (month < 1 || month > 12)
    {
      g_set_error_literal (error, REZEZ_AZOR_ERROR, REZEZ_AZOR_ERROR_MONTH, _ ("Month out of range."));
      return false;
    }
  // The change is written back to the caller, so an hour of 24 is stored as 0 of the same date.
  if (*hour == 24)
    *hour = 0;
  if (*hour < 0 || *hour > 23)
    {
      g_set_error_literal (error, REZEZ_AZOR_ERROR, REZEZ_AZOR_ERROR_HOUR, _ ("Hour out of range."));
      return false;
    }
  return true;
}

void
year_error (GError **error)
{
  g_set_error_literal (error, REZEZ_AZOR_ERROR, REZEZ_AZOR_ERROR_YEAR, _ ("Year out of range."));
}

} // namespace

gboolean
rezez_azor_set_solar_date (RezezAzor *date, gint year, gint month, gint day, gint hour, GError **error)
{
  g_return_val_if_fail (usable (date), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  RezezAzorPrivate *p = date->priv;
  if (year < 1900 || year > 2050)
    {
      year_error (error);
      return FALSE;
    }
  if (!check_month_and_hour (month, &hour, error))
    return FALSE;
  // Day 0 of the count is 31 January 1900, so January is refused as a whole and the count below is
  // at least 1.
  if (year == 1900 && month == 1)
    {
      year_error (error);
      return FALSE;
    }
  p->solar->year = year;
  p->solar->month = month;
  p->solar->day = day;
  p->solar->hour = hour;
  p->solar->isleap = 0;
  // Runs after the month check it depends on, and before the date is handed to GLib.
  if (!valid_day (year, month, day, error))
    return FALSE;

  int days = day_count (year, month, day);
  // From 23:00 the next lunar day has begun while the Gregorian date stays: 1 February 1900 is
  // lunar 1900, month 1, day 2, but day 3 at 23:00.
  if (hour == 23)
    days++;
  // Saved before the walk below uses up the local copy; the day's stem and branch come from the
  // full count.
  p->days = days;

  int i = 0;
  // Takes off whole years until nothing is left. A remainder of 0 is the first day of year i; a
  // negative one means a step too far, so the last year is given back.
  while (i < 150 && days > 0)
    days -= p->year_days[i++];
  if (days < 0)
    days += p->year_days[--i];
  // Reached when all 150 years are used up, which means a date after lunar year 2049. It must be
  // tested before the tables are read with i.
  if (i >= 150)
    {
      g_set_error (error, REZEZ_AZOR_ERROR, REZEZ_AZOR_ERROR_YEAR, _ ("Year out of range. \"%d\""), year);
      return FALSE;
    }
  p->lunar->year = 1900 + i;
  int L = fill_month_days (p, i);
  int s = 1;
  // The same walk over the months. If slot 1 has 29 days, a remainder of 28 goes to -1 and back to
  // slot 1, day 29; a remainder of 29 ends at slot 2, day 1.
  while (s <= 13 && days >= 1)
    days -= p->month_days[s++];
  if (days < 0)
    days += p->month_days[--s];
  // Turns a slot back into a month. With leap month 4, slot 4 is month 4, slot 5 is leap month 4
  // and slot 6 is month 5.
  if (L && s > L)
    {
      p->lunar->month = s - 1;
      p->lunar->isleap = s == L + 1;
    }
  else
    {
      p->lunar->month = s;
      p->lunar->isleap = 0;
    }
  p->lunar->day = days + 1;
  p->lunar->hour = hour;
  compute_cycles (p);
  return TRUE;
}

gboolean
rezez_azor_set_rezez_azor (
    RezezAzor *date, gint year, gint month, gint day, gint hour, gboolean is_leap, GError **error)
{
  g_return_val_if_fail (usable (date), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);
  RezezAzorPrivate *p = date->priv;
  if (year < 1900 || year > 2049)
    {
      year_error (error);
      return FALSE;
    }
  if (!check_month_and_hour (month, &hour, error))
    return FALSE;
  p->lunar->year = year;
  p->lunar->month = month;
  // The field has six bits; clamping keeps a day such as 65 from wrapping round to 1. The day
  // itself is checked further down, once the month's length is known.
  p->lunar->day = CLAMP (day, 0, 63);
  p->lunar->hour = hour;
  p->lunar->isleap = is_leap ? 1 : 0;

  int i = year - 1900;
  int days = 0;
  for (int k = 0; k < i; k++)
    days += p->year_days[k];
  int L = fill_month_days (p, i);
  // Refuses years without a leap month as well, since L is then 0 and month is at least 1.
  if (is_leap && L != month)
    {
      g_set_error (error, REZEZ_AZOR_ERROR, REZEZ_AZOR_ERROR_LEAP, _ ("%d is not a leap month in year %d.\n"),
          month, year);
      return FALSE;
    }
  // The month's slot: after the leap month when it precedes, or when this
  // is the leap month itself.
  int slot = (L && (month > L || is_leap)) ? month + 1 : month;
  for (int s = 1; s < slot; s++)
    days += p->month_days[s];
  if (day < 1 || day > p->month_days[slot])
    {
      g_set_error (error, REZEZ_AZOR_ERROR, REZEZ_AZOR_ERROR_DAY, _ ("Day out of range: \"%d\""), day);
      return FALSE;
    }
  days += day - 1;
  p->days = days;

  int y, m, d;
  // The lunar day starts at 23:00 of the evening before, so that hour falls on the previous
  // Gregorian date. This mirrors the extra day in rezez_azor_set_solar_date, while p->days keeps
  // the lunar day's count.
  date_of_count (hour == 23 ? days - 1 : days, &y, &m, &d);
  if (y > 2050)
    {
      g_set_error (error, REZEZ_AZOR_ERROR, REZEZ_AZOR_ERROR_YEAR, _ ("Year out of range. \"%d\""), y);
      return FALSE;
    }
  p->solar->year = y;
  p->solar->month = m;
  p->solar->day = d;
  p->solar->hour = hour;
  p->solar->isleap = 0;
  // Needs the solar record filled in above, as the terms are looked up by Gregorian date.
  compute_cycles (p);
  return TRUE;
}

namespace {

// The weekday (0 Sunday) of a Gregorian date.
int
weekday (int y, int m, int d)
{
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end. For 1 February 1900 the sum is 2398, and 2398 % 7 is 4, a Thursday.
  if (m < 3)
    {
      m += 12;
      y -= 1;
    }
  return (d + 2 * m + (3 * m + 3) / 5 + y + y / 4 - y / 100 + y / 400 + 1) % 7;
}

// A missing file, group or key adds nothing, not even the delimiter.
void
append_holiday (GString *out, GKeyFile *keys, const char *group, const char *key, const char *delimiter)
{
  if (!keys || !g_key_file_has_group (keys, group))
    return;
  char *value = g_key_file_get_string (keys, group, key, NULL);
  if (value)
    {
      g_string_append (out, delimiter);
      g_string_append (out, value);
      g_free (value);
    }
}

} // namespace

gchar *
rezez_azor_get_jieri (RezezAzor *date, const gchar *delimiter)
{
  // Checks the type but not usable(), so a released date gives an empty string instead of a logged
  // failure.
  g_return_val_if_fail (REZEZ_IS_AZOR (date), NULL);
  g_return_val_if_fail (delimiter != NULL, NULL);
  RezezAzorPrivate *p = date->priv;
  GString *out = g_string_new (NULL);
  // A date never set (month 0) has no festivals.
  if (!p->solar || p->solar->month == 0)
    return g_string_free (out, FALSE);
  char key[16];
  // Festivals of the lunar calendar are not repeated in a leap month.
  if (!p->lunar->isleap)
    {
      g_snprintf (key, sizeof key, "%02d%02d", p->lunar->month, p->lunar->day);
      append_holiday (out, p->holidays, "LUNAR", key, delimiter);
    }
  int y = p->solar->year, m = p->solar->month, d = p->solar->day;
  g_snprintf (key, sizeof key, "%02d%02d", m, d);
  append_holiday (out, p->holidays, "SOLAR", key, delimiter);
  // Month, which occurrence of the weekday, weekday: if 14 May is a Sunday the key is 0520, the
  // second Sunday of May, as 1 + 13 / 7 is 2.
  g_snprintf (key, sizeof key, "%02d%01d%01d", m, 1 + (d - 1) / 7, weekday (y, m, d));
  append_holiday (out, p->holidays, "WEEK", key, delimiter);

  // Has to run before the loop, which reads the entries without checking for NULL.
  refresh_terms (y);
  char today[16];
  g_snprintf (today, sizeof today, "%04d%02d%02d", y, m, d);
  for (int i = 0; i < 24; i++)
    if (strncmp (term_cache.entries[i], today, 8) == 0)
      {
        g_string_append (out, delimiter);
        g_string_append (out, term_cache.entries[i] + 9);
      }
  char *text = g_string_free (out, FALSE);
  // Trims in place. With a blank delimiter this also removes the one before the first name; a
  // comma would stay.
  g_strstrip (text);
  return text;
}

namespace {

// 1 to 9 the digit; 0, 10, 20, 30 the tens digit and "shí"; 11 to 19
// "shí" and the digit; 21 to 29 and 31 tens, "shí", digit.
std::string
number_words (int n)
{
  int tens = n / 10, units = n % 10;
  std::string s;
  if (n >= 1 && n <= 9)
    return name (digits, 11, n);
  // Tested before the teens, so 10 reads "yīshí" and not "shí"; 0, as at midnight, reads
  // "língshí".
  if (units == 0)
    return std::string (name (digits, 11, tens)) + name (digits, 11, 10);
  if (tens == 1)
    return std::string (name (digits, 11, 10)) + name (digits, 11, units);
  return std::string (name (digits, 11, tens)) + name (digits, 11, 10) + name (digits, 11, units);
}

std::string
year_words (int year)
{
  std::string s;
  // Digit by digit: 1900 becomes "yījiǔlínglíng".
  for (char c : std::to_string (year))
    s += name (digits, 11, c - '0');
  return s;
}

std::string
pair (int stem, int branch)
{
  return std::string (name (stems, 10, stem)) + name (branches, 12, branch);
}

// The name a day cell shows: COUNT characters of a name in Chinese
// characters (each as wide as two letters), which is how long a festival
// name is; a name in letters (a solar term's romanised name, a translated
// festival) is a word that is kept whole, whatever its bytes.  Text that is
// not UTF-8 is cut to COUNT + 1 bytes.
std::string
shown_name (const std::string &text, int count)
{
  if (!g_utf8_validate (text.c_str (), -1, NULL))
    return text.substr (0, count + 1);
  const char *start = text.c_str ();
  // The first character decides for the whole name, and an empty text is returned as it is.
  if (!*start || !g_unichar_iswide (g_utf8_get_char (start)))
    return text;
  const char *end = start;
  // Steps by characters, not bytes, and stops early at the end of a shorter name.
  for (int i = 0; i < count && *end; i++)
    end = g_utf8_next_char (end);
  return std::string (start, end);
}

void
replace_all (std::string &s, const char *placeholder, const std::string &text)
{
  size_t len = strlen (placeholder);
  // The search goes on behind the inserted text, so a replacement that contains the placeholder
  // cannot loop for ever.
  for (size_t at = s.find (placeholder); at != std::string::npos;
       at = s.find (placeholder, at + text.size ()))
    s.replace (at, len, text);
}

} // namespace

gchar *
rezez_azor_strftime (RezezAzor *date, const gchar *format)
{
  g_return_val_if_fail (REZEZ_IS_AZOR (date), NULL);
  g_return_val_if_fail (format != NULL, NULL);
  RezezAzorPrivate *p = date->priv;
  std::string s = format;
  // After rezez_azor_free there are no records to read, so the format comes back with its
  // placeholders untouched.
  if (!p->solar)
    return g_strdup (format);
  const RezezAzorRecord &solar = *p->solar, &lunar = *p->lunar;
  const RezezAzorRecord &gan = *p->gan, &zhi = *p->zhi;
  const RezezAzorRecord &gan2 = *p->gan2, &zhi2 = *p->zhi2;

  // Each placeholder is computed only when the format has it.
  auto put = [&] (const char *placeholder, auto text) {
    if (s.find (placeholder) != std::string::npos)
      replace_all (s, placeholder, text ());
  };
  put ("%(YEAR)", [&] { return year_words (solar.year); });
  put ("%(MONTH)", [&] { return number_words (solar.month); });
  put ("%(DAY)", [&] { return number_words (solar.day); });
  put ("%(HOUR)", [&] { return number_words (solar.hour); });
  put ("%(year)", [&] { return std::to_string (solar.year); });
  put ("%(month)", [&] { return std::to_string (solar.month); });
  put ("%(day)", [&] { return std::to_string (solar.day); });
  put ("%(hour)", [&] { return std::to_string (solar.hour); });
  put ("%(NIAN)", [&] { return pair (gan.year, zhi.year); });
  put ("%(YUE)", [&] {
    std::string m = lunar.isleap ? _ (leap_prefix) : "";
    return m + name (months, 12, lunar.month - 1);
  });
  put ("%(RI)", [&] { return std::string (name (days_names, 30, lunar.day - 1)); });
  put ("%(SHI)", [&] { return std::string (name (branches, 12, lunar.hour / 2)); });
  put ("%(nian)", [&] { return std::to_string (lunar.year); });
  put ("%(yue)", [&] { return (lunar.isleap ? "*" : "") + std::to_string (lunar.month); });
  put ("%(ri)", [&] { return std::to_string (lunar.day); });
  put ("%(shi)", [&] { return std::to_string (lunar.hour); });
  put ("%(Y60)", [&] { return pair (gan.year, zhi.year); });
  put ("%(M60)", [&] { return pair (gan.month, zhi.month); });
  put ("%(D60)", [&] { return pair (gan.day, zhi.day); });
  // Hour 23 wraps to branch 0, in step with the day that changed at 23:00. Day stems five apart
  // start their hours on the same stem: day stem 6 at 13:00 gives b = 7 and stem 7 + 2 * 1 = 9,
  // Guǐ Wèi.
  auto hour_pair = [&] {
    int b = ((lunar.hour + 1) % 24) / 2;
    return pair ((b + 2 * (gan.day % 5)) % 10, b);
  };
  put ("%(H60)", hour_pair);
  put ("%(H8)", hour_pair);
  // Differs from %(Y60) between the lunar new year and the February term, whichever comes first.
  put ("%(Y8)", [&] { return pair (gan2.year, zhi2.year); });
  put ("%(M8)", [&] { return pair (gan2.month, zhi2.month); });
  put ("%(D8)", [&] { return pair (gan2.day, zhi2.day); });
  put ("%(shengxiao)", [&] { return std::string (name (animals, 12, zhi.year)); });
  // Uses the day's first festival alone. The blank delimiter is trimmed at the front, so the text
  // up to the next blank is that name; with no festival it is empty. Coming last, it inserts text
  // that is not searched for the other placeholders.
  put ("%(jieri)", [&] {
    char *all = rezez_azor_get_jieri (date, " ");
    std::string first = all;
    g_free (all);
    first = first.substr (0, first.find (' '));
    return shown_name (first, 3);
  });
  return g_strdup (s.c_str ());
}
