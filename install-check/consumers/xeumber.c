/* The prayer-time library: a day's times, a Hijri date and the object. */
#include <stdlib.h>
#include <xeumber/lopim-prayer.h>

int
main (void)
{
  GeoPosition mecca = { 39.823333, 21.423333, 3, 0, 0, 1010, 10 };
  PrayerSettings conf;
  CivilDate date = { 1, 1, 2020 };
  PrayerTime pt[6];
  getMethod (UMM_ALQURRA, &conf);
  getPrayerTimes (&mecca, &conf, &date, pt);
  if (pt[2].hour != 12)
    return 1;

  ConvertedDate h;
  if (G2H (&h, 1, 1, 2020) != 1 || h.day != 6 || h.month != 5 || h.year != 1441)
    return 1;
  free (h.event);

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
