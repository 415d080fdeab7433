/* The prayer-time library: a day's times, a Hijri date both ways, tables
   its headers declare read as the library holds them, and the object. */
#include <stdlib.h>
#include <string.h>
#include <xeumber/lopim-astro.h>
#include <xeumber/lopim-hijri.h>
#include <xeumber/lopim-prayer.h>

int
main (void)
{
  GeoPosition mecca = { 39.823333, 21.423333, 3, 0, 0, 1010, 10 };
  PrayerSettings conf;
  CivilDate date = { 1, 1, 2020 };
  PrayerTime pt[6];
  /* Umm al-Qura times of Mecca on the first of January 2020 (the sun's
     transit is at 12:24 there that day).  */
  static const int expected[6][2] = { { 5, 35 }, { 6, 58 }, { 12, 24 }, { 15, 29 }, { 17, 50 }, { 19, 20 } };
  getMethod (UMM_ALQURRA, &conf);
  getPrayerTimes (&mecca, &conf, &date, pt);
  for (int i = 0; i < 6; i++)
    if (pt[i].hour != expected[i][0] || pt[i].minute != expected[i][1])
      return 1;

  ConvertedDate h;
  if (G2H (&h, 1, 1, 2020) != 1 || h.day != 6 || h.month != 5 || h.year != 1441)
    return 1;
  free (h.event);
  if (H2G (&h, 6, 5, 1441) != 1 || h.day != 1 || h.month != 1 || h.year != 2020)
    return 1;
  free (h.event);

  /* The program's own copies of the tables hold the library's values. */
  if (L1[0][0] != 628331966747.0 || DT2[0] != 63.4673 || gmonth[2] != 28
      || strcmp (h_month[1], "Muharram") != 0 || HijriEpoch != 227015)
    return 1;

  LopimPrayer *prayer = lopim_prayer_new ();
  lopim_prayer_setMethod (prayer, UMM_ALQURRA);
  lopim_prayer_setLocation (prayer, 39.823333, 21.423333, 3, 0);
  GDate *day = g_date_new_dmy (1, G_DATE_JANUARY, 2020);
  GList *times = lopim_prayer_getPrayerTimes (prayer, day);
  int ok = g_list_length (times) == 6 && times->data != NULL;
  g_list_free_full (times, (GDestroyNotify) g_date_time_unref);
  g_date_free (day);
  g_object_unref (prayer);
  return ok ? 0 : 1;
}
