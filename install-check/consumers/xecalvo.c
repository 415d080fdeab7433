/* The Hebrew date object: a known date and its local clock text. */
#include <string.h>
#include <xecalvo/lopenza-hdate.h>

int
main (void)
{
  LopenzaHdate *h = lopenza_hdate_new ();
  lopenza_hdate_set_gdate (h, 16, 9, 2023);
  int ok = lopenza_hdate_get_hday (h) == 1 && lopenza_hdate_get_hmonth (h) == 1
           && lopenza_hdate_get_hyear (h) == 5784;
  lopenza_hdate_set_dst (h, 1);
  char *clock = lopenza_hdate_min_to_string (h, 0);
  ok = ok && strcmp (clock, "03:00") == 0 && lopenza_hdate_get_sunrise (h) > 0;
  g_free (clock);
  g_object_unref (h);
  return ok ? 0 : 1;
}
